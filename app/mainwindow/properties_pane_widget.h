#pragma once
// picProperties(0): the properties pane's widget. It shows a face
// (properties_pane.h) as a title bar over a scrolling stack of group boxes,
// only the face's groups, in its order, and reports each control to its
// handler. In assignment mode the assignment panel (app/circuit) takes the
// whole pane instead, its title bar where the face's stands; it follows the
// pane's size, rebuilding its pages on each resize but those of a diagram
// window layout, which rebuilds them once at its end. While a face is being shown the handlers are not called (the
// pane's update guard); the font and size lists are disabled meanwhile.
//
// The size and position buttons step at the press, then repeat after
// 0.35 s every 0.01 s while held (TimerDOResizeMove); the text field's
// typing reaches the selected text boxes once it rests (tmrTextEnter).

#include "app/controls/colour_swatch.h"
#include "app/mainwindow/properties_pane.h"

#include <QFrame>
#include <QWidget>

#include <array>
#include <map>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QRadioButton;
class QScrollArea;
class QTimer;
class QToolButton;
class QVBoxLayout;

namespace relaywright {

class AssignmentPanel;

class PropertiesPaneWidget : public QWidget, public PropertiesPaneView {
public:
    explicit PropertiesPaneWidget(QWidget* parent);
    ~PropertiesPaneWidget() override;

    void showFace(const PropertiesFace& face) override;
    const PropertiesFace& face() const { return face_; }

    // Controls by their form names (tests).
    QFrame& group(int32_t n) const { return *groups_.at(n); }
    QLabel& lblProperties(int32_t n) const { return *labels_.at(n); }
    ColourSwatch& picPropertiesColor(int32_t n) const { return *swatches_.at(static_cast<size_t>(n)); }
    QCheckBox& ctcheckPropertiesLocked() const { return *locked_; }
    QCheckBox& ctcheckPropertiesGrouped() const { return *grouped_; }
    QCheckBox& ctcheckPropertiesAnchor(int32_t n) const { return *anchors_.at(static_cast<size_t>(n)); }
    QRadioButton& ctoptPropertiesBackground(int32_t n) const { return *background_.at(static_cast<size_t>(n)); }
    QRadioButton& ctoptPropertiesLineStyle(int32_t n) const { return *lineStyles_.at(static_cast<size_t>(n)); }
    QComboBox& ctcomboPropertiesBorderSize() const { return *borderSize_; }
    QComboBox& ctcomboPropertiesFontName() const { return *fontName_; }
    QComboBox& ctcomboPropertiesFontSize() const { return *fontSize_; }
    QPlainTextEdit& txtPropertiesText() const { return *text_; }
    QCheckBox& fontStyleCheck(int32_t n) const { return *fontStyles_.at(static_cast<size_t>(n)); }
    QRadioButton& alignmentOption(int32_t axis, int32_t n) const
    {
        return *alignments_.at(static_cast<size_t>(axis)).at(static_cast<size_t>(n));
    }
    QToolButton& ribSize(int32_t n) const { return *ribSize_.at(static_cast<size_t>(n)); }
    QToolButton& ribMove(int32_t n) const { return *ribMove_.at(static_cast<size_t>(n)); }
    QTimer& tmrTextEnter() const { return *textTimer_; }
    AssignmentPanel& assignmentPanel() const { return *assignment_; }
    QFrame& titleBar() const { return *titleBar_; }

    // The assignment face (true) or the drawing-object face.
    void showAssignmentFace(bool visible);
    QTimer& TimerDOResizeMove() const { return *repeatTimer_; }

    // SetResizeButtonTips and ShowResizeButtonSet.
    void SetResizeButtonTips(int32_t type, bool enabled, int32_t kind);
    void ShowResizeButtonSet(int32_t kind);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildAssignmentFace();
    QFrame* addGroup(int32_t n, const QString& caption);
    void buildOrderGroup();
    void buildSizeGroup();
    void buildPositionGroup();
    void buildCheckGroups();
    // A group holding one check that reports to `handler`.
    QCheckBox* checkGroup(int32_t n, const QString& name, const QString& caption, void (*handler)(bool));
    void buildColourGroups();
    void buildTextGroup();
    void buildLineGroups();
    QRadioButton* option(QWidget* parent, QButtonGroup* group, int id, const QString& text);
    void applyTextGroup(const PropertiesFace& face);
    void applyLineGroups(const PropertiesFace& face);
    // A size or position button went down: one step now, the repeat armed.
    void stepButtonPressed(std::function<void()> step);
    void repeatTick();
    bool guarded() const { return filling_; }

    PropertiesFace face_;
    bool filling_ = false;
    QFrame* titleBar_ = nullptr;
    QLabel* title_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    AssignmentPanel* assignment_ = nullptr;
    QWidget* container_ = nullptr;
    QVBoxLayout* stack_ = nullptr;
    std::map<int32_t, QFrame*> groups_;
    std::map<int32_t, QLabel*> labels_;
    std::array<ColourSwatch*, 2> swatches_{};
    QCheckBox* locked_ = nullptr;
    QCheckBox* grouped_ = nullptr;
    std::array<QCheckBox*, 2> anchors_{};
    std::array<QRadioButton*, 2> background_{};
    std::array<QRadioButton*, 5> lineStyles_{};
    QComboBox* borderSize_ = nullptr;
    QLabel* borderNote_ = nullptr;
    QComboBox* fontName_ = nullptr;
    QComboBox* fontSize_ = nullptr;
    QPlainTextEdit* text_ = nullptr;
    std::array<QCheckBox*, 3> fontStyles_{};
    std::array<std::array<QRadioButton*, 3>, 2> alignments_{};
    std::array<QToolButton*, 16> ribSize_{};
    std::array<QToolButton*, 4> ribMove_{};
    std::array<QLabel*, 2> imgMainResize_{};
    QTimer* textTimer_ = nullptr;
    QTimer* repeatTimer_ = nullptr;
    std::function<void()> repeatStep_;
    QToolButton* heldButton_ = nullptr;
};

} // namespace relaywright
