#pragma once
// picPreview: the pane right of the file browser's vertical divider, in the
// browser modes that preview a file before it is opened. The browser tells
// the pane what happened:
// - PreviewFile when a file becomes selected while the pane is open;
// - DrawPreview when the pane was laid out again (resized, the divider moved,
//   or the pane opened after being parked): the kept file at the new size;
// - ReleasePreview when the browser closes.
//
// The pane never reads the file itself. It starts the preview helper rw16pv
// (app/options/preview_drawing.h: a process of its own whose engine is the
// preview copy) with the file, the pane's size in pixels, the program and
// data folders and a run folder inside a private temporary folder of its own,
// and shows the PNG picture the helper writes there when it comes; the
// browser never waits for it. A newer selection, a new size, closing the
// browser or PreviewHelper::timeoutMs (5 s) end a run that has not finished;
// a run that ends without a picture leaves the pane blank, without a message.
// The messages the helper hands back (the system library's, for templates)
// are shown once per selected file, never again for a redraw at a new size.

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>

class QProcess;
class QTemporaryDir;

namespace relaywright {

// Which program draws the previews and how long a run may take; tests
// substitute a program that hangs, or shorten the wait.
struct PreviewHelper {
    QString program; // empty: "rw16pv" beside the running program
    int timeoutMs = 5000;
};
PreviewHelper& previewHelper();

class FilePreviewPane : public QWidget {
public:
    explicit FilePreviewPane(QWidget* parent);
    ~FilePreviewPane() override;

    void PreviewFile(const std::string& path);
    void DrawPreview();
    void ReleasePreview();

    // The file last given to PreviewFile ("" before any or after release).
    const std::string& previewedFile() const { return previewedFile_; }
    // The kind the helper reported for the picture shown (0 until one came).
    int32_t previewKind() const { return kind_; }
    const QImage& picture() const { return picture_; }
    // True while a run of the helper has not finished.
    bool drawing() const { return current_ != nullptr; }
    // Runs started so far.
    int runCount() const { return runs_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void startHelper();
    void stopCurrentRun();
    void runFinished(QProcess* process, const QString& folder, QSize size, bool report);
    QString runFolder();

    std::string previewedFile_;
    int32_t kind_ = 0;
    QImage picture_;
    QSize pictureSize_;       // the pane size, in device pixels, the picture was drawn for
    bool reportMessages_ = false;
    QProcess* current_ = nullptr;
    QSize currentSize_;
    QTimer start_;            // a layout's redraws start one run
    QTimer timeout_;
    std::unique_ptr<QTemporaryDir> privateFolder_;
    int runs_ = 0;
};

} // namespace relaywright
