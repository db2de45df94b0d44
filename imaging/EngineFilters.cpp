// The filter and distortion operations. Until each is written it refuses the call with its
// own error and leaves the picture as it is.
#include "imaging/Engine.h"

namespace img {

bool Engine::blend(int) { return notBuilt(); }
bool Engine::blur() { return notBuilt(); }
bool Engine::diffuse() { return notBuilt(); }
bool Engine::dilate() { return notBuilt(); }
bool Engine::erode() { return notBuilt(); }
bool Engine::median() { return notBuilt(); }
bool Engine::mosaic(int) { return notBuilt(); }
bool Engine::motionBlur(int, int, int) { return notBuilt(); }
bool Engine::addNoise(int, int) { return notBuilt(); }
bool Engine::sharpen(int) { return notBuilt(); }
bool Engine::soften(int) { return notBuilt(); }
bool Engine::perspective(int, int) { return notBuilt(); }
bool Engine::pinch(int) { return notBuilt(); }
bool Engine::ripple(int, int, int) { return notBuilt(); }
bool Engine::swirl(double) { return notBuilt(); }

} // namespace img
