// What the checks of Karaoke Eternal share: the admin that its first-run setup
// makes, and a socket.io client that keeps the last of each action the server
// pushes to its pages, as the host's own pages do.
import { createRequire } from "node:module";
import { join } from "node:path";
import { pathToFileURL } from "node:url";

export const kAdmin = { name: "Versaro", username: "versaro", password: "versaro-check" };
export const kWaitMs = 30000;

// The state each pushed action sets.
const kStates = {
    "library/PUSH": "library",
    "scannerWorker/STATUS": "scan",
    "queue/PUSH": "queue",
    "status/PLAYER_STATUS": "player",
};

// Connects with the cookie; `fail` ends the check with a text. The client's
// `state` holds the last payload of each action above, and `until(done, what)`
// resolves once done() holds, checked after each action.
export async function connect(modules, url, cookie, fail) {
    const clientModule = createRequire(join(modules, "package.json")).resolve("socket.io-client");
    const { io } = await import(pathToFileURL(clientModule).href);
    const socket = io(url, { extraHeaders: { cookie }, transports: ["websocket"] });
    const state = {};
    let onAction = () => {};
    socket.on("action", (action) => {
        if (action.type in kStates)
            state[kStates[action.type]] = action.payload;
        onAction();
    });
    function until(done, what) {
        return new Promise((resolve) => {
            const timer = setTimeout(() => fail(`nothing from the server ${what} in ${kWaitMs / 1000} s`), kWaitMs);
            onAction = () => {
                if (done()) {
                    clearTimeout(timer);
                    resolve();
                }
            };
            onAction();
        });
    }
    return { socket, state, until };
}
