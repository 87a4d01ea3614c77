#pragma once
#include <QString>

class TMovie;

// What the import does with the covers that imported films name: their
// PictureFile holds a file name relative to the cover folder of the source.
struct TImportCovers {
    enum Mode {
        Store,         // read the picture into the catalogue
        CatalogFolder, // copy it beside the catalogue file and link the copy
        Folder,        // copy it into SaveFolder and link the copy
    };
    Mode CoverMode = Store;
    // The folder the source's covers lie in. A relative folder counts from
    // BaseFolder (the imported file's folder), never from the process's
    // current folder.
    QString CoverFolder;
    QString BaseFolder;
    // The open catalogue's file (CatalogFolder mode).
    QString CatalogFileName;
    // The target folder of Folder mode (relative: from BaseFolder).
    QString SaveFolder;

    // The cover file a film names below the cover folder; empty when there
    // is no such file. Names that are absolute or climb out of the cover
    // folder (".."), and file-system links that lead out of it, name no
    // file below it.
    QString SourceOf(const QString &pictureFile) const;

    // Handles one film's cover. When its PictureFile names no file below the
    // cover folder nothing changes (it stays the film's linked cover name).
    // Store: PictureFile becomes the lower-case extension and the picture
    // the file's bytes; a file that cannot be read leaves the film without
    // cover; a file that is no picture (by its extension) stays linked by
    // its full path. The copy modes copy the file (an existing target is
    // kept, a failed copy is not reported) and link the target.
    void ImportCover(TMovie &movie) const;

    // Copies source to target unless target exists (creating its folder)
    // and makes the film link target, dropping a stored picture.
    static void CopyCover(TMovie &movie, const QString &source, const QString &target);

private:
    QString resolve(const QString &folder) const;
};
