// The JavaScript helpers SDL2's emscripten backend calls (audio resume, callbacks through the function
// table), which emcc links only for its own SDL port: listing them as dependencies of an empty function
// that is always included brings them into the module.
mergeInto(LibraryManager.library, {
  gearhaul_sdl_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  gearhaul_sdl_helpers: function() {},
});
