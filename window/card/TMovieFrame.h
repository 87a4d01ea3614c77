#pragma once
#include "retrieval/IVideoInfoCard.h"

#include <QColor>
#include <QFrame>
#include <QPointer>
#include <QWidget>

#include <array>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class TDigitFilter;
class TMovie;
class TNoDateEdit;

// The film card: one control per film field, the number row with its manual
// mode, the cover area and five pages of details. It keeps no film of its
// own; LoadFromMovie copies a film into the controls and StoreToMovie copies
// them back.
//
// The card reports what the main window acts on through signals: focus
// entering one of its six field panels (the main window marks the catalogue
// modified), the new-number button, and clicks on the cover.
class TMovieFrame : public QWidget, public IVideoInfoCard
{
    Q_OBJECT
public:
    explicit TMovieFrame(QWidget *parent = nullptr);
    ~TMovieFrame() override;

    // Copies every field shown on the card from the film into its control.
    void LoadFromMovie(const TMovie &movie);
    // Copies the controls into the film; does nothing for nullptr. Throws
    // EConvertError, changing nothing, when the number box does not hold a
    // decimal integer.
    void StoreToMovie(TMovie *movie) const;

    // The texts the video-file reader fills: title, length, codec,
    // resolution, size and disk count.
    QString VideoInfoText(Field field) const override;
    void SetVideoInfoText(Field field, const QString &text) override;

    // Switches the number box between manual and automatic mode after every
    // change of cbManuell.
    void cbManuellClick();
    // The new-number button was pressed: emits newNumberRequested. The
    // numbering rules live in the main window, which answers with
    // ApplyNewNumber.
    void bbtNeueNummerClick();
    // The first step of drawing a number: the number box is disabled and
    // shows the menu background, also when drawing fails afterwards.
    void DisableNumberBox();
    // Puts a freshly drawn number into the (then disabled) number box and
    // leaves manual mode.
    void ApplyNewNumber(int number);

    // Puts the keyboard focus into the first field the user can type in:
    // the number box in manual mode, else "Titel".
    void FocusFirstField();

    // The number box's backgrounds: the window colour while it is enabled
    // (manual mode) and the face colour while it is disabled, each with its
    // text colour (invalid: the palette's). The disabled box shows the
    // film's number, so its text is as readable as the enabled box's, not
    // greyed. Given by the main window whenever the skin changes.
    void ApplyNumberBoxColors(const QColor &windowColor, const QColor &faceColor,
                              const QColor &windowTextColor = QColor(), const QColor &faceTextColor = QColor());

    // The combo box serving drop-down list index (0..6, in list order:
    // Codec, BildQualitaet, TonQualitaet, Sprache, MedienTyp, Status,
    // Ausleiher).
    QComboBox *DropDownCombo(int listIndex) const;

    // Ties the four cover buttons to the main window's cover actions: a click
    // triggers the action and the button follows its enabled state.
    void BindCoverActions(QAction *import, QAction *link, QAction *saveAs, QAction *remove);

    // The six panels whose focus entry marks the catalogue modified.
    const std::array<QFrame *, 6> &FieldPanels() const { return m_panels; }

    // pnlTitel
    QFrame *pnlTitel;
    QLineEdit *edtFilmnummer;
    QCheckBox *cbManuell;
    QToolButton *bbtNeueNummer;
    QLineEdit *edtTitel;
    QLineEdit *edtOriginalTitel;
    QLineEdit *edtAlternativTitel;
    QLineEdit *edtMedienLabel;
    QComboBox *cbSchonGesehen;
    QComboBox *cbStatus;
    QDateEdit *dtpStand;
    QComboBox *cbAusleiher;
    TNoDateEdit *dpeVerliehenSeit;

    // cover area
    QFrame *Panel5;
    QLabel *imgCover;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;
    QPushButton *BitBtn3;
    QPushButton *BitBtn4;

    QTabWidget *PageControl1;

    // "Filminfos"
    QFrame *pnlFilminfos;
    QLineEdit *edtLaenge;
    QLineEdit *edtFSK;
    QComboBox *cbGenre;
    QLineEdit *edtRegie;
    QLineEdit *edtLand;
    QLineEdit *edtJahr;
    QPlainTextEdit *memDarsteller;
    QPlainTextEdit *memInhalt;
    QPlainTextEdit *memKommentar;
    QLineEdit *edtRating;

    // "Filmdatei"
    QFrame *pnlFilmdatei;
    QLineEdit *edtDisks;
    QComboBox *cbCodec;
    QLineEdit *edtGroesse;
    QComboBox *cbBildQualitaet;
    QComboBox *cbTonQualitaet;
    QLineEdit *edtAufloesung;
    QComboBox *cbSprache;
    QPlainTextEdit *memInfo;
    QComboBox *cbMedienTyp;

    // "DVD Infos"
    QFrame *pnlDVDInfos;
    QLineEdit *edtUntertitel;
    QLineEdit *edtSprachen;
    QLineEdit *edtBildformate;
    QLineEdit *edtTonformate;
    QPlainTextEdit *memExtras;
    QLineEdit *edtCase;
    QLineEdit *edtRegioncode;
    QLineEdit *edtEAN;

    // "Serieninfos"
    QFrame *pnlSerInfos;
    QLineEdit *edtSerientitel;
    QLineEdit *edtStaffelnummer;
    QLineEdit *edtEpisodentitel;
    QLineEdit *edtEpisodennummer;

    // "erweiterte Infos"
    QFrame *pnlExInfos;
    QLineEdit *edtTerminKino;
    QLineEdit *edtTerminVerkauf;
    QLineEdit *edtTerminVerleih;
    QLineEdit *edtDrehbuch;
    QLineEdit *edtKamera;
    QLineEdit *edtStudio;
    QLineEdit *edtVerleih;
    QLineEdit *edtMusik;
    QLineEdit *edtWebsite;

signals:
    // Keyboard focus entered one of the six field panels from outside it.
    void panelEntered(QFrame *panel);
    void newNumberRequested();
    void coverClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refitCover();
    struct Binding {
        int field;
        QWidget *control;
    };

    void buildTitlePanel();
    void buildCoverArea();
    void buildPages();
    void buildFilminfos();
    void buildFilmdatei();
    void buildDVDInfos();
    void buildSerInfos();
    void buildExInfos();

    QFrame *newPanel(const char *name);
    void placeField(QGridLayout *grid, int row, const QString &label, const char *name, int field,
                    int column, int span, QWidget *control);
    QLineEdit *addEdit(QGridLayout *grid, int row, const QString &label, const char *name,
                       int field, int column = 0, int span = 1);
    QComboBox *addCombo(QGridLayout *grid, int row, const QString &label, const char *name,
                        int field, int column = 0, int span = 1);
    QPlainTextEdit *addMemo(QGridLayout *grid, int row, const QString &label, const char *name,
                            int field, int column = 0, int span = 1);
    QLabel *addLabel(QGridLayout *grid, int row, int column, const QString &text, QWidget *buddy);
    void bind(int field, QWidget *control);

    void onFocusChanged(QWidget *old, QWidget *now);
    void colorNumberBox(const QColor &color, const QColor &textColor);

    std::vector<Binding> m_bindings;
    std::array<QFrame *, 6> m_panels{};
    TDigitFilter *m_digitFilter;
    QPointer<QWidget> m_lastFocus;
    QColor m_windowColor;
    QColor m_faceColor;
    QColor m_windowTextColor;
    QColor m_faceTextColor;
};
