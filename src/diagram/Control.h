#pragma once
// The controls of a diagram: blocks (a rectangle in diagram units), lines (two end points) and
// group blocks (an ordered list of member controls whose bounds are the members'). Controls are
// owned by their diagram, which keeps them in one ordered list (paint order).
//
// Every control names its stored fields to a PropertyBinder (BindProperties); the component text
// of a control is written and read through that one list. Stored properties that no field takes
// are kept in UnknownProperties and written back after the known ones; stored values that a
// known field cannot take (an enumeration name this program does not know) are kept in KeptValues
// and written back in the field's place while the field keeps the value it had when read.
#include "diagram/DiagramTypes.h"
#include "diagram/PropertyBinder.h"
#include "platform/ComponentText.h"
#include <QPointF>
#include <QRectF>
#include <memory>
#include <vector>

namespace pw {

class Diagram;
class GroupBlock;

// The part of a control that a layer above adds to it (the model's display object), found
// through Extension() without a cross cast: those compare type names and cost hundreds of
// instructions, and the generator and saving ask for every object many times.
class ControlExtension {};

class DiagramControl {
public:
    virtual ~DiagramControl();
    DiagramControl(const DiagramControl&) = delete;
    DiagramControl& operator=(const DiagramControl&) = delete;

    // The class name under which the control is stored ("TDgrButton", "TGroupBlock").
    virtual QString ClassName() const = 0;

    // Geometry in diagram units. A line's bounds are the rectangle spanned by its end points.
    virtual QRectF Bounds() const = 0;
    virtual void MoveBy(double dx, double dy) = 0;
    // Scales the control's geometry about the origin point (used when a group is resized).
    virtual void ScaleAbout(QPointF origin, double fx, double fy) = 0;

    virtual bool IsBlock() const { return false; }
    virtual bool IsLine() const { return false; }
    virtual bool IsGroup() const { return false; }
    virtual ControlExtension* Extension() { return nullptr; }
    virtual const ControlExtension* Extension() const { return nullptr; }

    // Names every stored field, in writing order. Subclasses call their base first.
    virtual void BindProperties(PropertyBinder& binder);
    // Called after a control has been restored from a snapshot or pasted, so that state that is
    // not stored (such as a picture's pixels) can be rebuilt. The default does nothing.
    virtual void AfterRestore() {}

    Diagram* diagram() const { return m_diagram; }
    // The group block this control is a member of, or nullptr.
    GroupBlock* group() const { return m_group; }
    // The outermost group that contains this control, or nullptr.
    GroupBlock* outermostGroup() const;

    // Stretch handles carry keys 1 to 9: 1, 3, 5, 7 the corners, 2, 4, 6, 8 the middles of the
    // sides, 9 the rotation handle. Keys outside 1..9 are ignored.
    void HideStretchHandle(int key);
    void ShowStretchHandle(int key);
    bool IsStretchHandleVisible(int key) const;

    bool HasRestriction(TControlRestriction r) const { return (Restrictions & r) != 0; }

    QString Name;
    QString Hint;
    TControlRestrictions Restrictions = 0;
    int Layer = 0;
    QString LayerName;
    std::vector<TTextCell> TextCells; // a new control has one cell (cell 0)
    int HiddenHandles = 0;            // bit n set: handle n hidden

    std::vector<ComponentProperty> UnknownProperties;
    std::vector<ComponentObject> UnknownChildren;
    KeptValueList KeptValues;

protected:
    DiagramControl();
    // The stored Tag, the first property of every control. The diagram gives it no meaning: its
    // own controls keep it to write it back, the object kinds keep properties of their own there.
    virtual void BindTag(PropertyBinder& binder) = 0;

private:
    friend class Diagram;
    friend class GroupBlock;
    Diagram* m_diagram = nullptr;
    GroupBlock* m_group = nullptr;
};

// A rectangular control. The object kinds of the designer derive from it; DiagramBlock is the
// diagram's own.
class Block : public DiagramControl {
public:
    bool IsBlock() const override { return true; }

    QRectF Bounds() const override { return {Left(), Top(), Width(), Height()}; }
    void MoveBy(double dx, double dy) override;
    void ScaleAbout(QPointF origin, double fx, double fy) override;
    void BindProperties(PropertyBinder& binder) override;

    virtual double Left() const { return m_left; }
    virtual double Top() const { return m_top; }
    virtual double Width() const { return m_width; }
    virtual double Height() const { return m_height; }
    virtual void SetLeft(double v) { m_left = v; }
    virtual void SetTop(double v) { m_top = v; }
    virtual void SetWidth(double v) { m_width = v; }
    virtual void SetHeight(double v) { m_height = v; }
    void SetBounds(double left, double top, double width, double height);
    double Right() const { return Left() + Width(); }
    double Bottom() const { return Top() + Height(); }

    TColor Color = clWhite;
    TColor SelColor = clWhite;
    DiagramPen Pen;
    bool Transparent = false;
    DiagramGradient Gradient;
    DiagramFont Font;
    int MinWidth = 0;
    int MinHeight = 0;
    BlockShape Shape = BlockShape::bsRectangle;
    QByteArray Picture; // the picture file's bytes (a Windows bitmap), or empty
    BitmapMode PictureMode = BitmapMode::bmStretch;

protected:
    Block();
    // The stored block shadow (Shadow.Visible, ...), bound between the gradient and the font. The
    // diagram never shows it: its own blocks keep it to write it back, the object kinds keep
    // properties of their own in its fields.
    virtual void BindShadow(PropertyBinder& binder) = 0;

    double m_left = 0;
    double m_top = 0;
    double m_width = 50;
    double m_height = 50;
};

// The diagram's own block ("TDiagramBlock"): Tag and shadow are plain stored values.
class DiagramBlock : public Block {
public:
    QString ClassName() const override { return QStringLiteral("TDiagramBlock"); }

    int Tag = 0;
    BlockShadow Shadow;

protected:
    void BindTag(PropertyBinder& binder) override;
    void BindShadow(PropertyBinder& binder) override;
};

// A straight line between two points.
class DiagramLine : public DiagramControl {
public:
    DiagramLine();
    QString ClassName() const override { return QStringLiteral("TDiagramLine"); }
    bool IsLine() const override { return true; }

    QRectF Bounds() const override;
    void MoveBy(double dx, double dy) override;
    void ScaleAbout(QPointF origin, double fx, double fy) override;
    void BindProperties(PropertyBinder& binder) override;

    QPointF FirstPoint() const { return {X0, Y0}; }
    QPointF SecondPoint() const { return {X1, Y1}; }
    void SetFirstPoint(QPointF p)
    {
        X0 = p.x();
        Y0 = p.y();
    }
    void SetSecondPoint(QPointF p)
    {
        X1 = p.x();
        Y1 = p.y();
    }

    double X0 = 0, Y0 = 0, X1 = 50, Y1 = 50;
    DiagramPen Pen;
    DiagramPen SelPen;
    int Tag = 0; // stored, with no meaning for a line

protected:
    void BindTag(PropertyBinder& binder) override;
};

// A group of controls. The members stay in the diagram's control list; the group refers to them
// in order. A group's bounds are its members' bounds; moving it moves them and resizing it scales
// them. Stored as "Members = (i j ...)", the members' positions in the written control list.
class GroupBlock : public DiagramBlock {
public:
    GroupBlock();
    ~GroupBlock() override;
    QString ClassName() const override { return QStringLiteral("TGroupBlock"); }
    bool IsGroup() const override { return true; }

    double Left() const override { return Bounds().left(); }
    double Top() const override { return Bounds().top(); }
    double Width() const override { return Bounds().width(); }
    double Height() const override { return Bounds().height(); }
    void SetLeft(double v) override;
    void SetTop(double v) override;
    void SetWidth(double v) override;
    void SetHeight(double v) override;
    QRectF Bounds() const override;
    void MoveBy(double dx, double dy) override;
    void ScaleAbout(QPointF origin, double fx, double fy) override;
    void BindProperties(PropertyBinder& binder) override;

    const std::vector<DiagramControl*>& Members() const { return m_members; }
    // Adds a member at the end. Refused (false) when the control already belongs to a group, is
    // this group, or contains this group.
    bool AddMember(DiagramControl* control);
    void RemoveMember(DiagramControl* control);
    // Releases every member (ungrouping).
    void ClearMembers();
    // True when control is a member of this group or of a group nested in it.
    bool Contains(const DiagramControl* control) const;

    // Reading: member positions as stored, resolved by the diagram once every control exists.
    std::vector<int> StoredMemberIndexes;

private:
    std::vector<DiagramControl*> m_members;
};

} // namespace pw
