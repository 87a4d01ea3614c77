#pragma once
#include <QString>

// Binding of the MediaInfo library, loaded at run time. One object per
// reading: it loads the library, the caller opens one file, reads values,
// closes it, and freeing the object releases the library again.
//
// The library is reached through its narrow (UTF-8) interface; every function
// is looked up by name the first time it is needed. Failures to load the
// library or to find a function, and a refused version, throw Exception with
// a German message.
class TMediaInfo
{
public:
    // Stream kinds and value kinds of the library's query function.
    enum { StreamGeneral = 0, StreamVideo = 1 };
    enum { InfoText = 1 };
    enum { SearchByName = 0 };

    TMediaInfo(const QString &libraryPath, bool checkVersion);
    ~TMediaInfo();
    TMediaInfo(const TMediaInfo &) = delete;
    TMediaInfo &operator=(const TMediaInfo &) = delete;

    // The bare version number, e.g. "23.04" from "MediaInfoLib - v23.04".
    QString GetVersion();
    // A handle for the file; null only when the library could not create one.
    // A file the library cannot read still gets a handle, whose values are
    // then all empty.
    void *Open(const QString &fileName);
    // One value as text; empty when the library has no such value.
    QString Get(void *handle, int streamKind, int streamNumber, const QString &parameter,
                int infoKind = InfoText, int searchKind = SearchByName);
    // Closes and frees a handle from Open; null is ignored.
    void Close(void *handle);

    // The oldest library version whose value names and narrow interface this
    // binding relies on.
    static QString MinimumVersion();
    // True when version (dotted numbers) is at least MinimumVersion.
    static bool VersionAccepted(const QString &version);

private:
    void *function(void *&slot, const char *name);

    QString m_path;
    void *m_library = nullptr;
    void *m_new = nullptr;
    void *m_delete = nullptr;
    void *m_option = nullptr;
    void *m_open = nullptr;
    void *m_get = nullptr;
    void *m_close = nullptr;
};
