// Drives a fresh Karaoke Eternal server as its first admin would: creates the
// admin through the first-run setup, adds each media folder in turn and
// waits for its scan, then prints the library the server pushes to its
// clients, one song a line, with the media the player would fetch for it:
//   scan<TAB>the scanner's last status, one line a folder
//   song<TAB>artist<TAB>title<TAB>seconds<TAB>file<TAB>sha256 of its .cdg<TAB>sha256 of its audio
// Usage: node karaoke_host_library.mjs NPM_PREFIX URL FOLDER...
// (NPM_PREFIX: where socket.io-client is installed)
import { createHash } from "node:crypto";

import { connect, kAdmin } from "./karaoke_host_client.mjs";

const [modules, url, ...folders] = process.argv.slice(2);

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
                         { name: kAdmin.name, username: kAdmin.username, newPassword: kAdmin.password,
                           newPasswordConfirm: kAdmin.password });
const cookie = setup.headers.get("set-cookie").split(";")[0];

// The library and the scanner's status come as socket.io actions, as they do
// to the host's own pages.
const { socket, state, until } = await connect(modules, url, cookie, fail);

await until(() => state.library, "on connecting");
for (const folder of folders) {
    state.library = undefined;
    state.scan = undefined;
    // The server pushes the library when its scanner ends, and its status at
    // most once a second, so the last status may follow the library.
    const scanned = until(() => state.library && state.scan && !state.scan.isScanning, `after adding ${folder}`);
    await call("POST", `api/prefs/path?dir=${encodeURIComponent(folder)}`, cookie, {});
    await scanned;
    console.log(`scan\t${state.scan.text}`);
}

async function sha256(mediaId, type) {
    const bytes = await (await call("GET", `api/media/${mediaId}?type=${type}`, cookie)).arrayBuffer();
    return createHash("sha256").update(Buffer.from(bytes)).digest("hex");
}

const library = state.library;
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
