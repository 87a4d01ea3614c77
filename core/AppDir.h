#pragma once
#include <QString>

// Where the program's files live.
//
// A portable program (a build folder, a copied folder the user may write to)
// keeps everything beside the binary, as it always did. An installed program
// never writes into its own folder: the settings file goes to the user's
// configuration folder, and the user's Templates, Scripts, Skins and
// catalogues to the user's data folder, seeded from the shipped files.
struct TAppLocations {
    bool Portable = true;
    QString ProgramDir;   // the binaries (the report designer, libraries beside the program)
    QString ShippedDir;   // read-only shipped files: Codecs.ini, help, the seeds of UserDir
    QString UserDir;      // AppDir(): Templates, Scripts, Skins
    // Where the dialogs for catalogues, covers, exports and imports start
    // until the user picks a folder: "Catalogs" beside a portable program,
    // the user's documents folder for an installed one, whose UserDir is a
    // hidden folder the user would not look in.
    QString CatalogDir;
    QString SettingsFile; // the settings file
};

// Name of the folder below the system's and the user's share, config and
// data folders. Both programs use it, so the report designer finds the
// catalogue program's templates.
inline constexpr auto AppFolderName = "vividReelstacker";

// The decision, free of the file system, so that it can be checked for any
// program folder. An installed program is one that cannot write to its
// folder or that sits in a bin folder beside share/<AppFolderName> (root may
// write anywhere, yet must not write into an installation). All folder
// results end with a separator.
// documentsDir: the user's documents folder; when empty, an installed
// program's CatalogDir is UserDir.
TAppLocations DecideAppLocations(const QString &programDir, bool programDirWritable, bool installedShareExists,
                                 const QString &configRoot, const QString &dataRoot, const QString &baseName,
                                 const QString &documentsDir = QString());

// Decides once from the running binary and the user's standard folders.
TAppLocations CurrentAppLocations();

// The user's program folder (UserDir above) with a trailing separator.
QString AppDir();
// CatalogDir above, with a trailing separator.
QString CatalogDir();
// The folder of the binaries and the folder of the shipped read-only files.
QString ProgramDir();
QString ShippedDir();
// False for an installed program, whose shipped files must not be written.
bool AppIsPortable();
// The help collection shipped with the program.
QString HelpCollectionFile();
// The settings file of the program named baseName.
QString SettingsFilePath(const QString &baseName);

// Makes every location one portable folder. Tests point it at a temporary
// folder so that nothing is written beside the build output.
void SetAppDir(const QString &dir);
void SetAppLocations(const TAppLocations &locations);

// Creates AppDir() + name when it is missing and fills a newly created
// folder with the shipped files of the same name (first start of an
// installed program). Existing folders are left alone, so files the user
// deleted do not come back. Returns false when the folder cannot be made.
bool PrepareUserFolder(const QString &name);
