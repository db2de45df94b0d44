// The colour and filter operations. Until each is written they accept the call and leave
// the picture as it is, so the commands that use them already run end to end.
#include "imaging/Engine.h"

namespace img {

bool Engine::brightness(int) { return !isNull(); }
bool Engine::contrast(int) { return !isNull(); }
bool Engine::gamma(double) { return !isNull(); }
bool Engine::adjustHsl(int, int, int) { return !isNull(); }
bool Engine::adjustRgb(int, int, int, int) { return !isNull(); }
bool Engine::negate() { return !isNull(); }
bool Engine::equalize() { return !isNull(); }
bool Engine::solarize(int) { return !isNull(); }
bool Engine::parabolic(int) { return !isNull(); }
bool Engine::colorDepth(int, int, int) { return !isNull(); }
bool Engine::blend(int) { return !isNull(); }
bool Engine::blur() { return !isNull(); }
bool Engine::diffuse() { return !isNull(); }
bool Engine::dilate() { return !isNull(); }
bool Engine::erode() { return !isNull(); }
bool Engine::median() { return !isNull(); }
bool Engine::mosaic(int) { return !isNull(); }
bool Engine::motionBlur(int, int, int) { return !isNull(); }
bool Engine::addNoise(int, int) { return !isNull(); }
bool Engine::sharpen(int) { return !isNull(); }
bool Engine::soften(int) { return !isNull(); }
bool Engine::perspective(int, int) { return !isNull(); }
bool Engine::pinch(int) { return !isNull(); }
bool Engine::ripple(int, int, int) { return !isNull(); }
bool Engine::swirl(double) { return !isNull(); }

} // namespace img
