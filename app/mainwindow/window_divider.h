#pragma once
// The divider between the two diagram windows (WindowDivider) and the
// splitter that holds them. The splitter shows and hides its divider as the
// second window comes and goes; the main view hides it besides while a
// document is shown, whatever the splitter asks.

#include <QSplitter>
#include <QSplitterHandle>

#include <functional>

class QToolButton;

namespace relaywright {

class WindowDivider : public QSplitterHandle {
public:
    WindowDivider(Qt::Orientation orientation, QSplitter* parent);
    // Whether the main view lets the divider show (only the ladder diagram does).
    void setShownInView(bool shown);
    bool shownInView() const { return shownInView_; }
    // What the splitter asks; the divider shows only when the view lets it.
    void setVisible(bool visible) override;

    // The button on the divider (sspanelWindowDividerClose): ">>" closes the
    // second window, "<<" opens it again.
    QToolButton& closeButton() const { return *button_; }
    void showSecondWindowOpen(bool open);
    std::function<void()> onButton;
    // Called with the divider's left edge when a drag ends.
    std::function<void(int)> onDragEnded;

protected:
    // The divider drags only while the screen is split; the diagram poll is
    // off while it drags.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The button lights up in the highlight colours while the pointer is over
    // it; the window's deactivation ends a drag.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool dragAllowed() const;
    // Ends a drag: the button back, the divider's colour, the caller told,
    // the diagram poll as it was before the press.
    void endDrag();
    // The divider's face: interface colour 9 (highlight) while it drags, else 1.
    void paintFace(bool dragging);
    void paintButton(bool hovered);
    QToolButton* button_ = nullptr;
    bool dragging_ = false;
    bool pollingBeforeDrag_ = false;
    int pressOffset_ = 0;
    bool wanted_ = true;
    bool shownInView_ = true;
};

// The diagram windows' splitter; its dividers are WindowDividers.
class DiagramSplitter : public QSplitter {
public:
    DiagramSplitter(Qt::Orientation orientation, QWidget* parent);
    // The divider between the two windows.
    WindowDivider* divider() const;
    // Called after each change of the splitter's size.
    std::function<void()> onResized;

protected:
    void resizeEvent(QResizeEvent* event) override;
    QSplitterHandle* createHandle() override;
    void childEvent(QChildEvent* event) override;
};

} // namespace relaywright
