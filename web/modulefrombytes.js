// The program's WebAssembly is compiled from the bytes that this script carries, with no
// fetch() of the script's own data: URL: a page under a strict Content-Security-Policy may
// not fetch at all. getBinary, wasmBinaryFile and readyPromiseReject are the glue's own, of
// Debian's emscripten 3.1.6, in whose scope this runs; a failure rejects createPythagoras.
Module['instantiateWasm'] = function (imports, receiveInstance) {
  WebAssembly.instantiate(getBinary(wasmBinaryFile), imports).then(function (result) {
    receiveInstance(result.instance);
  }).catch(readyPromiseReject);
  return {};
};
