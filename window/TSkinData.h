#pragma once
#include <QColor>
#include <QMap>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QString>

#include <optional>

class QWidget;

// A window skin: a file "*.skn" in the program's "Skins" folder.
//
// A skin file is a Qt style sheet. Its first comment block is the skin's
// header and holds "Key: value" lines that the style sheet itself cannot
// carry, because the program paints some colours by hand:
//
//   /* vividReelstacker skin
//    * Name: Nachtblau
//    * FaceColor: #2b3a55        the face of bars, grid headers and
//    *                           disabled edits while the skin is active
//    * FaceTextColor: #e8edf5    text on that face
//    * WindowColor: #f4f6fa      the background of enabled edits
//    * Window: #e9edf4           any colour role of the palette by its
//    *                           Qt name (Window, WindowText, Base, ...)
//    */
//   QMainWindow { background: #2b3a55; color: #e8edf5; }
//   ...
//
// Keys are matched without regard to case; unknown keys are kept and
// ignored. A colour that is missing or unreadable falls back to the
// skin's palette.
//
// A skin owns every colour it shows: its palette starts from a fixed light
// palette, never from the desktop's, so a dark desktop theme cannot put
// light text on the skin's light faces. The style sheet sets text and
// background together in each rule for the same reason.
struct TSkinFile
{
    QString StyleSheet;
    QMap<QString, QString> Header;   // keys in lower case

    QString Name() const { return Header.value(QStringLiteral("name")); }
    QColor Color(const QString &key) const;
    // The light palette the skin starts from, and the skin's own palette:
    // that one with the roles the header names.
    static QPalette BasePalette();
    QPalette Palette() const;

    // Reads the file; false (and *this unchanged) when it cannot be read.
    bool Load(const QString &fileName);
    static QMap<QString, QString> ParseHeader(const QString &text);
};

// The skin component of a window. It carries the chosen skin file and, while
// active, puts the skin's style sheet on its window and the skin's palette on
// the application, so that the window's dialogs and the parts painted by
// hand share the skin's colours; switched off (or destroyed) it gives the
// application back the palette it found. The main window has two of them:
// SkinData1 for itself and SkinData2 for dialogs, which only receives the
// same file.
class TSkinData : public QObject
{
    Q_OBJECT
public:
    explicit TSkinData(QObject *parent = nullptr);
    ~TSkinData() override;

    // The window that shows the skin.
    void SetTarget(QWidget *target);

    bool Active() const { return m_active; }
    void SetActive(bool active);

    // Loads the skin file. A file that does not exist or cannot be read is
    // ignored: the skin loaded before (or none) stays.
    void SetSkinFile(const QString &fileName);
    QString SkinFile() const { return m_fileName; }
    bool Loaded() const { return !m_skin.StyleSheet.isEmpty() || !m_skin.Header.isEmpty(); }
    const TSkinFile &Skin() const { return m_skin; }

    // The colours the hand-painted parts take while the skin is active:
    // bars and disabled edits (face), enabled edits (window), and the text
    // on each.
    QColor FaceColor() const;
    QColor FaceTextColor() const;
    QColor WindowColor() const;
    QColor WindowTextColor() const;

    // Puts the skin on the target again (after controls were refilled).
    void Reapply();

signals:
    // The target was (re)skinned.
    void FormSkin(QWidget *form);
    // The active skin or its file changed.
    void SkinChanged();

private:
    void apply();
    void applyPalette(bool skinned);

    QPointer<QWidget> m_target;
    bool m_active = false;
    // The application's palette before this skin put its own there.
    std::optional<QPalette> m_foundPalette;
    QString m_fileName;
    TSkinFile m_skin;
};
