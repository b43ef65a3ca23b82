#pragma once
// picPreview: the pane right of the file browser's vertical divider, in the
// browser modes that preview a file before it is opened. The browser only
// tells the pane what happened; drawing the file is the pane's own business:
// - PreviewFile when a file becomes selected while the pane is open;
// - DrawPreview when the pane was laid out again (resized, the divider moved,
//   or the pane opened after being parked): the kept preview at the new size;
// - ReleasePreview when the browser closes.
// So far the pane keeps the path it was given and shows an empty page.

#include <QWidget>

#include <string>

namespace relaywright {

class FilePreviewPane : public QWidget {
public:
    explicit FilePreviewPane(QWidget* parent);

    void PreviewFile(const std::string& path);
    void DrawPreview();
    void ReleasePreview();

    // The file last given to PreviewFile ("" before any or after release).
    const std::string& previewedFile() const { return previewedFile_; }
    int drawCount() const { return drawCount_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string previewedFile_;
    int drawCount_ = 0;
};

} // namespace relaywright
