#pragma once
// The undo stack: up to eight states of the shown image (the current one and seven undo
// steps), each in one of the slots 0 to 7 (the main window's hidden picture boxes
// picUndo(0..7), sized to the state's image, whose pictures UndoImage keeps exactly and
// packed) with the name of the edit that produced it.
#include "edit/UndoImage.h"

#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>

namespace img {
class ImagingControl;
}

struct TipoEstadoDeshacer {
    int32_t Ranura = 0;   // the picUndo element holding the state's image
    QString Descripcion;  // the edit's label; empty for a base state
};

constexpr int32_t kMaxUndoStates = 8;
extern std::array<TipoEstadoDeshacer, kMaxUndoStates> PilaDeshacer;
extern int32_t PosDeshacer;     // the state now shown, -1 when the stack is empty
extern int32_t CuentaDeshacer;  // entries in use, 0 to 8

// Empties the stack and releases the kept images; Modificado and the captions stay.
void VaciaDeshacer();
// Records ima's picture as the new shown state, dropping the redoable ones. An empty
// description is a base state (Modificado 0); any other raises Modificado, to at most 2.
// False when the picture could not be kept: the entry is recorded (the edit happened and
// Modificado counts it) but its slot stays empty, so that no Undo or Redo ever lands on it.
// A picture still being decoded (shown from its reduced level) is kept once its pixels are
// in, by KeepArrivedPicture.
bool AnadeDeshacer(img::ImagingControl &ima, const QString &sDescripcion);
// ima's pixels have come in: the state recorded before them keeps them (shared).
void KeepArrivedPicture(img::ImagingControl &ima);
// An earlier (later) state exists and its image is kept.
bool PuedeDeshacer();
bool PuedeRehacer();
// Rewrites the Undo and Redo captions and the toolbar buttons' tooltips.
void ActualizaDeshacer();

// The image kept in slot ranura (0 to 7).
UndoImage &UndoImageAt(int32_t ranura);
// Undo and Redo's move to entry pos: its image restored exactly, with its depth and
// whether it has see-through pixels. A null image when entry pos has none; nothing
// changes then. PosDeshacer is the caller's to move. The state below pos is then kept
// unpacked for the next Undo and the others packed only, in the background. level, when
// given, receives the display's reduced level of that state when the stack kept it (the
// state an edit left, kept until the next edit or move), else an empty one.
QImage RestoreUndoState(int32_t pos, int &bitsPerPixel, bool &hasAlpha, img::SavedLevel *level = nullptr);
// Waits for the stack's background packing and unpacking (tests, measurements).
void SettleUndoWork();
// The memory the stack holds of its own: the packed states, a kept level, and any kept
// picture that is not the shown one's own pixels.
size_t UndoMemoryBytes(const QImage &mostrada);
// Changes each time the stack is emptied, that is whenever the shown image is replaced
// or taken away; what belongs to one shown image compares it.
int64_t UndoGeneration();
