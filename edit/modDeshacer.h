#pragma once
// The undo stack: up to eight states of the shown image (the current one and seven undo
// steps), each kept in one of the main window's hidden picture boxes picUndo(0..7) with
// the name of the edit that produced it.
#include <QString>
#include <array>
#include <cstdint>

namespace img {
class ImagingControl;
}

struct TipoEstadoDeshacer {
    int32_t Ranura = 0;   // the picUndo element holding the state's image
    QString Descripcion;  // the edit's label; empty for a base state
};

constexpr int32_t kMaxDeshacer = 8;
extern std::array<TipoEstadoDeshacer, kMaxDeshacer> PilaDeshacer;
extern int32_t PosDeshacer;     // the state now shown, -1 when the stack is empty
extern int32_t CuentaDeshacer;  // entries in use, 0 to 8

// Empties the stack and releases the kept images; Modificado and the captions stay.
void VaciaDeshacer();
// Records ima's picture as the new shown state, dropping the redoable ones. An empty
// description is a base state (Modificado 0); any other raises Modificado, to at most 2.
void AnadeDeshacer(img::ImagingControl &ima, const QString &sDescripcion);
bool PuedeDeshacer();
bool PuedeRehacer();
// Rewrites the Undo and Redo captions and the toolbar buttons' tooltips.
void ActualizaDeshacer();
