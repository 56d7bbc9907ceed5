// Drives a fresh Karaoke Eternal server as its first admin would: creates the
// admin through the first-run setup, adds each media folder in turn and
// waits for its scan, then prints the library the server pushes to its
// clients, one song a line, with the media the player would fetch for it:
//   scan<TAB>the scanner's last status, one line a folder
//   song<TAB>artist<TAB>title<TAB>seconds<TAB>file<TAB>sha256 of its .cdg<TAB>sha256 of its audio
// Usage: node karaoke_host_library.mjs NPM_PREFIX URL FOLDER...
// (NPM_PREFIX: where socket.io-client is installed)
import { createHash } from "node:crypto";
import { createRequire } from "node:module";
import { join } from "node:path";
import { pathToFileURL } from "node:url";

const [modules, url, ...folders] = process.argv.slice(2);
const clientModule = createRequire(join(modules, "package.json")).resolve("socket.io-client");
const { io } = await import(pathToFileURL(clientModule).href);
const kWaitMs = 30000;

function fail(text) {
    console.error(text);
    process.exit(1);
}

async function call(method, path, cookie, body) {
    const response = await fetch(url + path, {
        method,
        headers: { "content-type": "application/json", ...(cookie ? { cookie } : {}) },
        body: body === undefined ? undefined : JSON.stringify(body),
    });
    if (!response.ok)
        fail(`${method} ${path}: ${response.status} ${await response.text()}`);
    return response;
}

const prefs = await (await call("GET", "api/prefs")).json();
if (prefs.isFirstRun !== true)
    fail("the server's data folder is not new");
const setup = await call("POST", "api/setup", undefined,
                         { name: "Versaro", username: "versaro", newPassword: "versaro-check", newPasswordConfirm: "versaro-check" });
const cookie = setup.headers.get("set-cookie").split(";")[0];

// The library and the scanner's status come as socket.io actions, as they do
// to the host's own pages.
const socket = io(url, { extraHeaders: { cookie }, transports: ["websocket"] });
let library;
let scan; // the scanner's last status
let onAction = () => {};
socket.on("action", (action) => {
    if (action.type === "scannerWorker/STATUS")
        scan = action.payload;
    if (action.type === "library/PUSH")
        library = action.payload;
    onAction();
});
// Resolves once done() holds, checked after each action.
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

await until(() => library, "on connecting");
for (const folder of folders) {
    library = undefined;
    scan = undefined;
    // The server pushes the library when its scanner ends, and its status at
    // most once a second, so the last status may follow the library.
    const scanned = until(() => library && scan && !scan.isScanning, `after adding ${folder}`);
    await call("POST", `api/prefs/path?dir=${encodeURIComponent(folder)}`, cookie, {});
    await scanned;
    console.log(`scan\t${scan.text}`);
}

async function sha256(mediaId, type) {
    const bytes = await (await call("GET", `api/media/${mediaId}?type=${type}`, cookie)).arrayBuffer();
    return createHash("sha256").update(Buffer.from(bytes)).digest("hex");
}

for (const songId of library.songs.result) {
    const song = library.songs.entities[songId];
    const artist = library.artists.entities[song.artistId].name;
    const media = await (await call("GET", `api/song/${songId}`, cookie)).json();
    for (const mediaId of media.result) {
        const m = media.entities[mediaId];
        console.log(["song", artist, song.title, song.duration, m.relPath, await sha256(mediaId, "cdg"),
                     await sha256(mediaId, "audio")].join("\t"));
    }
}
socket.close();
