// node run-in-node.js PROGRAM.js ARGS...  runs a program built for
// WebAssembly (Qt's modularised output) as a test: its output on ours, its
// exit status as node's. The program is linked with EXIT_RUNTIME, so that
// main's return ends it.
"use strict";
const path = require("path");

const [program, ...args] = process.argv.slice(2);
if (!program) {
    console.error("usage: node run-in-node.js PROGRAM.js ARGS...");
    process.exit(2);
}
const create = require(path.resolve(program));
create({
    arguments: args,
    thisProgram: path.basename(program, ".js"),
    print: (text) => process.stdout.write(text + "\n"),
    printErr: (text) => process.stderr.write(text + "\n"),
    onAbort: (what) => {
        process.stderr.write(`${program}: aborted: ${what}\n`);
        process.exit(134);
    },
}).catch((e) => {
    // An exit through exit() arrives here as its ExitStatus.
    if (e && e.name === "ExitStatus")
        process.exit(e.status);
    process.stderr.write(`${program}: ${e && e.stack ? e.stack : e}\n`);
    process.exit(1);
});
