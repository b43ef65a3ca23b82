#include "app/options/file_preview.h"

#include <QPainter>

namespace relaywright {

FilePreviewPane::FilePreviewPane(QWidget* parent) : QWidget(parent) {}

void FilePreviewPane::PreviewFile(const std::string& path)
{
    previewedFile_ = path;
    DrawPreview();
}

void FilePreviewPane::DrawPreview()
{
    ++drawCount_;
    update();
}

void FilePreviewPane::ReleasePreview() { previewedFile_.clear(); }

void FilePreviewPane::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}

} // namespace relaywright
