#pragma once
// Taking paths and file names apart, putting them together, testing them and describing
// file types: the one place that decides what an extension, a file name and a folder are.
// "/" separates folder names and a lone "/" is the root; "\" is an ordinary character.
// None of these throws; each returns what it has computed, the empty text or false.
#include <QString>
#include <cstdint>
#include <optional>

// The extension in lower case, without the dot and the blanks around it; empty when the
// last "/" comes after the last "." or there is no ".".
QString SacaExtension(const QString &sArchivo);
// The path without its last "." and what follows; the whole path when it has no extension.
QString QuitaExtension(const QString &sRuta);

// The text after the last "/" (the whole text without one), folded by the capitals rule.
// Display text only: whatever opens, renames, moves or deletes uses NamePart.
QString SacaNombre(const QString &sRuta);
// The text before the last "/" ("/" for a path directly under the root, empty without a
// "/"), folded by the capitals rule. Display text only: file operations use FolderPart.
QString SacaCarpeta(const QString &sRuta);

// The real name and folder of a path, exactly as on disk (SacaNombre and SacaCarpeta
// without the capitals rule). Linux file systems are case-sensitive.
QString NamePart(const QString &path);
QString FolderPart(const QString &path);
// The capitals rule: a text equal to its own upper case reads as a capitalised word
// (PHOTO.JPG -> Photo.jpg); mixed or lower case, and text without letters, stay as they are.
QString FoldAllCapitals(const QString &text);

// Folder and name joined with one "/" unless the folder already ends with one. An empty
// folder gives the name alone, so that a bare name stays relative and never lands in "/".
QString UneRuta(const QString &sCarpeta, const QString &sNombre);

// The path names an existing folder (a link to one included).
bool EsCarpeta(const QString &sRuta);
// The path names an existing entry whose length can be read and that is not a folder.
bool ExisteArchivo(const QString &sRuta);

// True when the extension is "emf" or "wmf".
bool EsMetarchivo(const QString &sRuta);

// The type description of an extension: looked up in lower case without the blanks
// around it; "<ext> file" when not known, "File" when empty.
QString DescribeTipo(const QString &sExtension);

// ---- The file now current in the main window

// The main window's file list as the current-file rule reads it. Names are the real
// names on disk that the items were made from, not their shown (folded) texts.
class CurrentFileList {
public:
    virtual ~CurrentFileList() = default;
    // The selected item's real name; empty when nothing is selected.
    virtual std::optional<QString> selectedItemName() const = 0;
    // The real name of the item at the 1-based index; empty when there is no such item.
    virtual std::optional<QString> itemName(int32_t index) const = 0;
};

struct CurrentFileState {
    int32_t modoArchivo = 0;   // TipoModoArchivo
    int32_t modoVista = 0;     // TipoModoVista
    QString archivoActual;
    QString carpetaActual;     // never ends with "/", except the root itself
    int32_t indiceActual = 0;  // 1-based current thumbnail, 0 for none
    const CurrentFileList *list = nullptr;
};

// The full path of the image now current for that state, or the empty text.
QString CurrentFilePath(const CurrentFileState &state);

// The main window registers its list here when it is created and clears it (nullptr)
// when it goes; until then folder mode has no current file.
void SetCurrentFileList(const CurrentFileList *list);

// The full path of the image now current in the main window, or the empty text.
QString SacaArchivoActual();
// EsMetarchivo of SacaArchivoActual; false with nothing current.
bool EsMetarchivoActual();
