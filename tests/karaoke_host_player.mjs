// Plays songs in Karaoke Eternal's own player, its /player page in a headless
// Chromium driven through the DevTools protocol, as a host would: signs in as
// the admin that karaoke_host_library.mjs made, queues the song, opens the
// player and presses play from a second client. Some SECONDS into the song it
// takes the page's picture, and again half a second later; one line a song:
//   play<TAB>artist - title<TAB>media type<TAB>what the page plays<TAB>its clock<TAB>its picture
// where the page plays "its media" when its audio or video element fetches
// that song's media, its clock "advances" by about the time between the
// pictures, and its picture "changes" between the two.
// Given a FOLDER, it is added to the library first and its one song played
// next. The pictures are OUT/cdg.png and OUT/mp4.png, by the song's type.
// Usage: node karaoke_host_player.mjs NPM_PREFIX URL CHROMIUM PROFILE SECONDS OUT TITLE [FOLDER]
// (PROFILE: an empty folder for the browser's profile and home)
import { spawn } from "node:child_process";
import { writeFileSync } from "node:fs";
import { join } from "node:path";

import { connect, kAdmin, kWaitMs } from "./karaoke_host_client.mjs";

const [modules, url, chromium, profile, seconds, out, title, folder] = process.argv.slice(2);
const shotSeconds = Number(seconds);
const kGapMs = 500; // between the two pictures of a song

let browser;

function fail(text) {
    console.error(text);
    browser?.kill();
    process.exit(1);
}

function later(ms) {
    return new Promise((resolve) => setTimeout(resolve, ms));
}

// The admin is signed in to the room that the first-run setup made.
const login = await fetch(url + "api/login", {
    method: "POST",
    headers: { "content-type": "application/json" },
    body: JSON.stringify({ username: kAdmin.username, password: kAdmin.password, roomId: 1 }),
});
if (!login.ok)
    fail(`POST api/login: ${login.status} ${await login.text()}`);
const token = login.headers.get("set-cookie").match(/keToken=([^;]*)/)[1];
const user = await login.json();

// The remote control: the host's pages send these socket.io actions.
const { socket, state, until } = await connect(modules, url, `keToken=${token}`, fail);
// The server answers only some actions (QUEUE_ADD), never the player's.
function send(type, payload) {
    socket.emit("action", { type, payload });
}
function ask(type, payload) {
    return new Promise((resolve) => socket.emit("action", { type, payload }, resolve));
}

await until(() => state.library, "on connecting");
let songIds = state.library.songs.result.filter((id) => state.library.songs.entities[id].title === title);
if (songIds.length !== 1)
    fail(`${songIds.length} songs titled ${title} in the library`);
if (folder) {
    const before = new Set(state.library.songs.result);
    state.library = undefined;
    state.scan = undefined;
    const scanned = until(() => state.library && state.scan && !state.scan.isScanning, `after adding ${folder}`);
    const adding = await fetch(`${url}api/prefs/path?dir=${encodeURIComponent(folder)}`, {
        method: "POST",
        headers: { "content-type": "application/json", cookie: `keToken=${token}` },
        body: "{}",
    });
    if (!adding.ok)
        fail(`POST api/prefs/path: ${adding.status} ${await adding.text()}`);
    await scanned;
    const added = state.library.songs.result.filter((id) => !before.has(id));
    if (added.length !== 1)
        fail(`${added.length} songs in ${folder}`);
    songIds = songIds.concat(added);
}

// The browser: its DevTools port is on its standard error.
browser = spawn(chromium, ["--headless=new", "--no-sandbox", "--remote-debugging-port=0", `--user-data-dir=${profile}`,
                           "--autoplay-policy=no-user-gesture-required", "--mute-audio", "--no-first-run",
                           "--window-size=1024,576", "about:blank"],
                { env: { ...process.env, HOME: profile }, stdio: ["ignore", "ignore", "pipe"] });
const devtools = await new Promise((resolve) => {
    let text = "";
    const timer = setTimeout(() => fail(`no DevTools from ${chromium}:\n${text}`), kWaitMs);
    browser.stderr.on("data", (data) => {
        text += data;
        const found = text.match(/DevTools listening on (ws:\S+)/);
        if (found) {
            clearTimeout(timer);
            resolve(found[1]);
        }
    });
});
const cdp = new WebSocket(devtools);
await new Promise((resolve) => cdp.addEventListener("open", resolve, { once: true }));
let lastId = 0;
const replies = new Map();
const events = [];
cdp.addEventListener("message", ({ data }) => {
    const message = JSON.parse(data);
    if (message.id && replies.has(message.id)) {
        replies.get(message.id)(message);
        replies.delete(message.id);
    } else if (message.method) {
        events.forEach((listener) => listener(message));
    }
});
function command(method, params = {}, sessionId = undefined) {
    const id = ++lastId;
    cdp.send(JSON.stringify({ id, method, params, sessionId }));
    return new Promise((resolve) => replies.set(id, resolve)).then((reply) => {
        if (reply.error)
            fail(`${method}: ${reply.error.message}`);
        return reply.result;
    });
}

const { targetId } = await command("Target.createTarget", { url: "about:blank" });
const { sessionId } = await command("Target.attachToTarget", { targetId, flatten: true });
const page = (method, params) => command(method, params, sessionId);
await page("Network.enable");
await page("Network.setCookie", { name: "keToken", value: token, url, httpOnly: true, sameSite: "Lax" });
// The web app keeps the signed-in user in its store, which redux-persist
// saves to local storage, each field as JSON of its own.
const persisted = Object.fromEntries(Object.entries({ ...user, _persist: { version: -1, rehydrated: true } })
    .map(([key, value]) => [key, JSON.stringify(value)]));
await page("Page.addScriptToEvaluateOnNewDocument", {
    source: `localStorage.setItem("persist:user", ${JSON.stringify(JSON.stringify(persisted))});`,
});
await page("Emulation.setDeviceMetricsOverride", { width: 1024, height: 576, deviceScaleFactor: 1, mobile: false });
await page("Page.enable");
const loaded = new Promise((resolve) => events.push((event) => event.method === "Page.loadEventFired" && resolve()));
await page("Page.navigate", { url: url + "player" });
await loaded;
// The player is in the room once it has told the server its status.
await until(() => state.player, "from the player page");
// Without its visualizer, the picture changes only with the song's own; the
// CD+G screen as large as the page allows.
send("server/PLAYER_REQ_OPTIONS", { cdgSize: 1, visualizer: { isEnabled: false } });

// What the page's audio or video element plays, and where it is.
async function media() {
    const { result } = await page("Runtime.evaluate", {
        expression: `(() => { const m = [...document.querySelectorAll("audio, video")].find((m) => m.src);
                              return m ? { src: m.src, time: m.currentTime } : {}; })()`,
        returnByValue: true,
    });
    return result.value;
}
async function picture() {
    return Buffer.from((await page("Page.captureScreenshot", { format: "png" })).data, "base64");
}

for (const [i, songId] of songIds.entries()) {
    state.queue = undefined;
    const reply = await ask("server/QUEUE_ADD", { songId });
    if (reply?.error)
        fail(`server/QUEUE_ADD: ${reply.error}`);
    await until(() => state.queue && state.queue.result.some((q) => state.queue.entities[q].songId === songId),
                `queueing song ${songId}`);
    const queued = Object.values(state.queue.entities).find((q) => q.songId === songId);
    // The first song starts with play; the player goes on to the next one.
    send(i === 0 ? "server/PLAYER_REQ_PLAY" : "server/PLAYER_REQ_NEXT");
    const start = Date.now();
    let now = await media();
    while (!(now.src && now.src.includes(`api/media/${queued.mediaId}?`) && now.time >= shotSeconds)) {
        if (Date.now() - start > kWaitMs)
            fail(`the player did not reach ${shotSeconds} s of song ${songId}: ${JSON.stringify(now)}`);
        await later(20);
        now = await media();
    }
    const first = await picture();
    await later(kGapMs);
    const next = await media();
    const second = await picture();
    writeFileSync(join(out, `${queued.mediaType}.png`), first);

    const song = state.library.songs.entities[songId];
    const kind = queued.mediaType === "mp4" ? "video" : "audio";
    const advance = next.time - now.time;
    console.log(["play", `${state.library.artists.entities[song.artistId].name} - ${song.title}`, queued.mediaType,
                 next.src.endsWith(`api/media/${queued.mediaId}?type=${kind}`) ? "its media" : next.src,
                 advance > kGapMs / 2000 && advance < kGapMs / 500 ? "advances" : `${advance.toFixed(2)} s`,
                 first.equals(second) ? "stays" : "changes"].join("\t"));
}

await command("Browser.close");
await new Promise((resolve) => browser.exitCode !== null ? resolve() : browser.on("exit", resolve));
socket.close();
