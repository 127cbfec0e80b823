// Stands in for the game's runtime (gongde.js) in the tests of the page around it: starts the
// way emscripten's runtime does (calledRun, onRuntimeInitialized, then postRun) and records
// what the page asks of it, without a wasm binary.
"use strict";
(() => {
  const runtime = Module;
  runtime.stub = { args: null, files: {}, backs: 0 };
  runtime.FS = {
    mkdirTree() {},
    writeFile(name, text) { runtime.stub.files[name] = text; },
  };
  runtime._gongde_back = () => { runtime.stub.backs += 1; };
  runtime.callMain = (args) => {
    runtime.stub.args = args;
    runtime.print("stub main " + args.join(" "));
  };
  // The real runtime fetches its binary and data before it starts.
  Promise.all(["gongde.wasm", "gongde.data"].map((n) => fetch(n).then((r) => r.arrayBuffer()))).then(() => {
    runtime.calledRun = true;
    if (runtime.onRuntimeInitialized) runtime.onRuntimeInitialized();
    for (const f of runtime.postRun || []) f();
  }, (error) => console.error("stub runtime: " + error.message));
})();
