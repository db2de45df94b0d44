#pragma once
// The menus' shared procedures: the check marks of the view-mode and Always Fit items.
namespace tk {
class Menu;
}

// Sets the check marks of the view-mode and Always Fit items (main menu and the toolbar's
// View drop-down), repaints the Always Fit toolbar button and recomputes every item's
// Enabled state. Call after every change of ModoArchivo, ModoVista or AjustarSiempre.
void ActualizaMenus();

// Gives three view-mode items the radio-button look: one exclusive group whose marks are
// round dots. Which item carries the mark stays ActualizaMenus' business.
void SetRadioLook(tk::Menu &imagen, tk::Menu &listaImagen, tk::Menu &thumbnails);
