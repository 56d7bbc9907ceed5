// The styles of a .ass file's Dialogues as ass-compiler (npm) reads them:
// each style used and how many Dialogues use it, as JSON on one line.
// Usage: node ass_styles.mjs MODULES_DIR FILE.ass
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { pathToFileURL } from "node:url";

const [modules, file] = process.argv.slice(2);
const entry = createRequire(modules + "/").resolve("ass-compiler");
const { compile } = await import(pathToFileURL(entry).href);
const compiled = compile(readFileSync(file, "utf8"));
const used = {};
for (const dialogue of compiled.dialogues)
    if (!(dialogue.style in compiled.styles))
        used["(undefined) " + dialogue.style] = (used["(undefined) " + dialogue.style] || 0) + 1;
    else
        used[dialogue.style] = (used[dialogue.style] || 0) + 1;
console.log(JSON.stringify(used, Object.keys(used).sort()));
