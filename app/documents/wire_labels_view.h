#pragma once
// The wire-labels document's view in picWireLabels: the caption
// lblDocumentName above the read-only page view txMainDocument(1), which
// shows the document's pages at 100 % one under the other on a grey desk,
// drawn by the labels' page painter. The view refreshes itself whenever the
// document changes.

#include "app/documents/document_views.h"

#include <QAbstractScrollArea>
#include <QWidget>

#include <functional>

class QLabel;

namespace relaywright {

// The pages, scrolled; one pixel is 15 twips.
class WireLabelsPageView : public QAbstractScrollArea {
public:
    explicit WireLabelsPageView(QWidget* parent);
    // Scroll ranges for the document's pages; repaints.
    void refresh();
    // The page (from 0) whose top is nearest above the viewport's top.
    int32_t pageAtTop() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
};

class WireLabelsView : public QWidget, public DocumentView {
public:
    explicit WireLabelsView(QWidget* parent);
    ~WireLabelsView() override;
    QWidget& widget() override { return *this; }
    int32_t documentIndex() const override { return 1; }
    void refresh() override;
    void attachBars(const DocumentBars& bars) override;
    const DocumentBars& attachedBars() const override { return bars_; }
    bool readOnly() const override { return true; }

    QLabel* lblDocumentName = nullptr;
    WireLabelsPageView* pages = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showPageInStatusBar();
    DocumentBars bars_;
    std::function<void()> previousRefresh_;
};

} // namespace relaywright
