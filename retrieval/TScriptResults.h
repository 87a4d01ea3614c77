#pragma once
#include <QByteArray>
#include <QSet>
#include <QString>

#include <memory>

class TMovie;

// What the scripts of one script window found for one film. The scripts
// write into a scratch copy of the film (ResultMovie) and mark the fields they
// set; the film itself changes only through ApplyResults, with the values the
// user ticked.
//
// Results add up over every run in the window: only SetMovie clears them.
class TScriptResults
{
public:
    TScriptResults();
    ~TScriptResults();
    TScriptResults(const TScriptResults &) = delete;
    TScriptResults &operator=(const TScriptResults &) = delete;

    // The film being filled (not owned); null until SetMovie.
    TMovie *Movie = nullptr;
    // The scratch film the scripts write into.
    std::unique_ptr<TMovie> ResultMovie;
    // Fields the running script may set, and whether it may set the cover.
    QSet<int> AllowedFields;
    bool PictureAllowed = false;
    // Fields set and cover received since SetMovie.
    QSet<int> ChangedFields;
    bool PictureReceived = false;
    QString PictureURL;
    // The rows ticked when the user confirmed.
    QSet<int> SelectedFields;
    bool PictureSelected = false;
    // The running script asked for its results to be shown.
    bool ShowResultsRequested = false;

    // The set of every film field 0..50.
    static QSet<int> AllFieldSet();

    // Starts over for movie: ResultMovie becomes a copy of it, number and
    // cover included; nothing counts as changed.
    void SetMovie(TMovie *movie);
    void PrepareRun(const QSet<int> &fields, bool picture);
    // An allowed field takes value without leading and trailing blanks and
    // control characters and counts as changed; other fields stay.
    void SetResultField(int field, const QString &value);
    // A field of ResultMovie as text; the cover pseudo field gives its file
    // name (the extension of a stored cover).
    QString GetResultField(int field) const;
    // Stores downloaded bytes as the cover of ResultMovie when the running
    // script may set the cover and the bytes are a PNG, JPEG or GIF picture.
    // True when it was stored.
    bool StorePicture(const QByteArray &picture, const QString &url);
    // Copies the selected, changed, non-empty values into movie; a selected
    // cover replaces movie's cover (see the source for the details).
    void ApplyResults(TMovie &movie) const;

    // Bytes ResultMovie holds in its texts and cover: what the scripts may
    // grow, counted against a run's memory budget.
    qint64 HeldBytes() const;
};
