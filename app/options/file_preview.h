#pragma once
// picPreview: the pane right of the file browser's vertical divider, in the
// browser modes that preview a file before it is opened. The browser tells
// the pane what happened:
// - PreviewFile when a file becomes selected while the pane is open;
// - DrawPreview when the pane was laid out again (resized, the divider moved,
//   or the pane opened after being parked): the kept file at the new size;
// - ReleasePreview when the browser closes.
//
// The pane never reads the file itself. Each preview is a run of the preview
// helper rw16pv (app/options/preview_drawing.h: a process of its own whose
// engine is the preview copy), started with the program and data folders and
// a run folder inside a private temporary folder of the pane's; a run hands
// it the file and the pane's size in pixels (a selection at once, the
// redraws of a layout once it has settled), and the pane shows the picture
// the helper writes into the run folder when it comes (as soon as the
// helper's report is whole; mapped, not copied): the browser never waits
// for it. The helper is started as soon as the browser knows it will show
// the pane (before it lists its files) or when the pane shows, so it has set
// its engine up before the first file is selected, and serves one selection
// after the other: the preview
// copy lives from one preview to the next. A newer selection, a new size,
// closing the browser or PreviewHelper::timeoutMs (5 s) of drawing end a run
// that has not finished, and its helper with it (a new one is started for
// the next run): the time counts from when the helper has its file and has
// said its engine is set up (a loaded machine may take longer to start it; a
// helper not set up within six times that is ended too). A run that ends
// without a picture leaves the pane blank, without a message. Every helper
// is killed when the browser closes and when the program ends, however it
// ends. The messages the helper hands back (the system library's, for
// templates) are shown once per selected file, never again for a redraw at
// a new size.

#include <QByteArray>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <filesystem>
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

    // `file` is the file's own path on disk: of two names that read as one
    // text, the one selected.
    void PreviewFile(const std::filesystem::path& file);
    void DrawPreview();
    void ReleasePreview();
    // Starts the helper ahead of the pane's showing (the browser does it
    // before it lists its files), so it is set up sooner.
    void StartHelperEarly();

    // The text of the file last given to PreviewFile ("" before any or after release).
    const std::string& previewedFile() const { return previewedFile_; }
    // The kind the helper reported for the picture shown (0 until one came).
    int32_t previewKind() const { return kind_; }
    const QImage& picture() const { return picture_; }
    // True while a run of the helper is due or has not finished.
    bool drawing() const { return start_.isActive() || current_.process != nullptr; }
    // Runs handed a file so far.
    int runCount() const { return runs_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // A helper started: waiting (setting its engine up, or waiting for the
    // next file) or the current run (handed the file).
    struct HelperRun {
        QProcess* process = nullptr;
        QString folder;
        QByteArray output; // what it printed so far
        bool ready = false; // it said its engine is set up
    };
    void startWaitingHelper();
    void startHelper();
    void stopCurrentRun();
    void helperSpoke(QProcess* process);
    void helperEnded(QProcess* process, const QString& folder);
    void takeReport();
    void keepWaiting(HelperRun run);
    QString runFolder();

    std::string previewedFile_;
    std::filesystem::path previewedOnDisk_;
    int32_t kind_ = 0;
    QImage picture_;
    QSize pictureSize_;       // the pane size, in device pixels, the picture was drawn for
    bool reportMessages_ = false;
    HelperRun current_;
    QSize currentSize_;
    bool currentReports_ = false; // the current run's messages are shown
    HelperRun waiting_;
    QTimer start_;            // a layout's redraws start one run
    QTimer timeout_;
    std::unique_ptr<QTemporaryDir> privateFolder_;
    int runs_ = 0;
    int folders_ = 0;
    bool released_ = false;
};

} // namespace relaywright
