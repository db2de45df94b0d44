#pragma once
// Which menu items are enabled, as plain rules over the window's state. The Click handlers
// of the top-level menus read the state into MenuState and apply these results.
#include <cstdint>

struct MenuState {
    int32_t fileMode = 0;       // ModoArchivo
    int32_t viewMode = 0;       // ModoVista
    bool imageShown = false;       // HayImagen
    bool selectionShown = false;   // HaySeleccion
    int32_t currentThumbnail = 0;   // current thumbnail, 0 for none
    bool listHasSelection = false; // lisLista.SelectedItem is set
    bool metafileShown = false; // EsMetarchivoActual
    bool canUndo = false;          // PuedeDeshacer
    bool canRedo = false;          // PuedeRehacer
};

// File: Close, Save, Save As, Copy To, Move To, Rename, Delete, Print, Properties.
struct FileMenuEnabled {
    bool close, save, saveAs, copyTo, moveTo, rename, del, print, properties;
    bool operator==(const FileMenuEnabled &) const = default;
};
struct EditMenuEnabled {
    bool undo, redo, copy, selectNone;
    bool operator==(const EditMenuEnabled &) const = default;
};
struct ViewMenuEnabled {
    bool viewModes; // Image, List and Image, Thumbnails
    bool zoom;      // Original Size, Fit to Window, Zoom In, Zoom Out, Zoom to Selection, Zoom...
    bool fullScreen;
    bool operator==(const ViewMenuEnabled &) const = default;
};

// E: an image is shown outside the thumbnails view.
bool imageEditable(const MenuState &s);
// M: E and the shown file is no metafile; enables every Image and Colors command.
bool imageCommandsEnabled(const MenuState &s);

FileMenuEnabled fileMenuEnabled(const MenuState &s);
EditMenuEnabled editMenuEnabled(const MenuState &s);
ViewMenuEnabled viewMenuEnabled(const MenuState &s);
bool setWallpaperEnabled(const MenuState &s);
