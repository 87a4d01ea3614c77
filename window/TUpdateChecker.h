#pragma once
#include "core/Checked.h"

#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QNetworkReply>

class QNetworkAccessManager;

// The result of reading the update service's version-information file.
//
// The file is a small INI text (UTF-8):
//
//   [Update]
//   Number=2                       ; release number, compared with OwnNumber
//   Version=2.1.0                  ; shown to the user
//   Page=https://.../download.html ; the download page offered as a link
//
// Only an http or https page is accepted; nothing named in the file is ever
// downloaded or run by the program.
struct TUpdateInfo
{
    int Number = 0;
    QString Version;
    QUrl Page;

    // Refused with a German reason when the text is not a usable information file.
    static Checked<TUpdateInfo> Parse(const QByteArray &text);
};

Q_DECLARE_METATYPE(TUpdateInfo)

// Asks the update service whether a newer version exists.
//
// The automatic check runs once, AutoCheckDelay ms after it is switched on;
// the on-demand check runs at once. A check never blocks: the answer arrives
// through the signals below.
class TUpdateChecker : public QObject
{
    Q_OBJECT
public:
    // The release number of this program; a service number above it is newer.
    static constexpr int OwnNumber = 1;
    static constexpr int AutoCheckDelay = 20000;
    // The one place that names the update service.
    static QUrl DefaultInfoUrl();

    explicit TUpdateChecker(QObject *parent = nullptr);
    ~TUpdateChecker() override;

    QUrl InfoUrl() const { return m_url; }
    void SetInfoUrl(const QUrl &url) { m_url = url; }

    // Switched on, the check runs AutoCheckDelay ms later; switched off, a
    // pending automatic check is dropped.
    void SetAutoCheck(bool on);
    bool AutoCheck() const { return m_autoCheck; }
    const QTimer &AutoCheckTimer() const { return m_timer; }

    // Whether "no update" and failures are reported too (the on-demand
    // check); the automatic check reports only a newer version.
    void SetShowNoUpdate(bool show) { m_showNoUpdate = show; }
    bool ShowNoUpdate() const { return m_showNoUpdate; }

    // Starts a check now; a check already running is left alone.
    void CheckNow();
    bool Running() const { return m_reply != nullptr; }

signals:
    void UpdateAvailable(const TUpdateInfo &info);
    // Only when ShowNoUpdate is set.
    void NoUpdate();
    void CheckFailed(const QString &message);
    // After every check, whatever its outcome.
    void Finished();

private:
    void replyFinished();

    QUrl m_url;
    bool m_autoCheck = false;
    bool m_showNoUpdate = false;
    QTimer m_timer;
    QNetworkAccessManager *m_nam = nullptr;
    QPointer<QNetworkReply> m_reply;
};
