#pragma once
#include <QDialog>
#include <QImage>
#include <QSize>

class QLabel;

// Shows one cover at a larger size. Created for one showing; a click on the
// picture or on the free area closes it. The picture is fitted into the
// window whenever its size changes.
class TfrmCover : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmCover(QWidget *owner = nullptr);
    ~TfrmCover() override;

    // A stored cover: decoded by the decoder its extension selects; an
    // extension outside the picture table shows nothing (no window).
    void ShowFromStream(const QString &caption, const QByteArray &picture, const QString &extension);
    // A picture file (an absolute path); throws Exception with a German
    // message when it cannot be loaded.
    void ShowFromFile(const QString &caption, const QString &fileName);

    // The two steps before the modal showing, for callers that show the
    // viewer themselves. LoadFromStream answers false for an unknown
    // extension or undecodable bytes.
    bool LoadFromStream(const QString &caption, const QByteArray &picture, const QString &extension);
    void LoadFromFile(const QString &caption, const QString &fileName);

    // Fits the picture into the client area.
    void FormResize();

    QSize PictureSize() const { return m_image.size(); }

    QLabel *imgCover = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void takePicture(const QString &caption, const QImage &image);

    QImage m_image;
};
