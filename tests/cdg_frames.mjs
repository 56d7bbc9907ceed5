// The frames of a .cdg file as the cdgraphics package (the renderer of the
// Karaoke Eternal host) draws them, as raw RGB, 300x216, one every STEP
// packets from the first: what ffmpeg writes with -f rawvideo -pix_fmt rgb24.
// Usage: node cdg_frames.mjs CDGRAPHICS_MODULE FILE.cdg STEP > frames.rgb
import { readFileSync, writeSync } from "node:fs";
import { pathToFileURL } from "node:url";

// The renderer draws into an ImageData, which Node lacks.
globalThis.ImageData = class {
    constructor(width, height) {
        this.width = width;
        this.height = height;
        this.data = new Uint8ClampedArray(width * height * 4);
    }
};

const [modulePath, file, stepText] = process.argv.slice(2);
const CDGraphics = (await import(pathToFileURL(modulePath).href)).default;
const bytes = readFileSync(file);
const packets = bytes.length / 24;
const step = Number(stepText);
const cdg = new CDGraphics(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length));
const rgb = Buffer.alloc(300 * 216 * 3);
for (let packet = 0; packet < packets; packet += step) {
    // The time of a packet, a little after its start so that rounding down
    // to the packet lands on it.
    const frame = cdg.render((packet + 0.5) / 300);
    if (frame.isChanged) {
        const rgba = frame.imageData.data;
        for (let i = 0, j = 0; i < rgba.length; i += 4, j += 3) {
            rgb[j] = rgba[i];
            rgb[j + 1] = rgba[i + 1];
            rgb[j + 2] = rgba[i + 2];
        }
    }
    for (let done = 0; done < rgb.length;)
        done += writeSync(1, rgb, done, rgb.length - done);
}
