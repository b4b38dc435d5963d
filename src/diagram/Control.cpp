/*
 * Geometry, grouping and stored properties of diagram controls. A control records which of its
 * stretch handles are hidden and which group holds it. A Block keeps a rectangle and its looks, a
 * DiagramLine keeps two end points, and a GroupBlock with members takes its bounds from them and
 * moves or scales them rather than itself. Group links run both ways and are kept in step:
 * AddMember and RemoveMember set or clear the member's m_group, and both destructors unlink. Each
 * BindProperties binds the base class first and then its own fields in a fixed order, so the same
 * code serves both reading and writing.
 */
#include "diagram/Control.h"
#include "diagram/Diagram.h"
#include "diagram/PropertyBinder.h"
#include <algorithm>

namespace pw {

// ---------------------------------------------------------------------------------------------
// DiagramControl

DiagramControl::DiagramControl() : TextCells(1) {}

DiagramControl::~DiagramControl()
{
    // A control deleted while still in a group takes itself out of the member list, so the group
    // never keeps a pointer to it.
    if (m_group)
        m_group->RemoveMember(this);
}

GroupBlock* DiagramControl::outermostGroup() const
{
    // Climbs the chain of groups: a control in G1, which is in G2, gives G2; a control in no group
    // gives null.
    GroupBlock* g = m_group;
    while (g && g->group())
        g = g->group();
    return g;
}

void DiagramControl::HideStretchHandle(int key)
{
    // Keys 1 to 9 use bits 1 to 9 of HiddenHandles and bit 0 stays unused. For example, key 3 sets
    // the value 8; other keys are ignored.
    if (key >= 1 && key <= 9)
        HiddenHandles |= 1 << key;
}

void DiagramControl::ShowStretchHandle(int key)
{
    if (key >= 1 && key <= 9)
        HiddenHandles &= ~(1 << key);
}

bool DiagramControl::IsStretchHandleVisible(int key) const
{
    // Keys outside 1 to 9 count as not visible.
    return key >= 1 && key <= 9 && !(HiddenHandles & (1 << key));
}

void DiagramControl::BindProperties(PropertyBinder& b)
{
    BindTag(b);
}

namespace {
// The control properties every kind stores after its geometry and looks.
void BindCommonTail(PropertyBinder& b, DiagramControl& c)
{
    b.TextCells(QStringLiteral("TextCells"), c.TextCells);
    b.Flags(QStringLiteral("Restrictions"), c.Restrictions, ControlRestrictionNames());
    b.String(QStringLiteral("Hint"), c.Hint);
    b.Integer(QStringLiteral("Layer"), c.Layer);
    b.String(QStringLiteral("LayerName"), c.LayerName);
    b.Integer(QStringLiteral("HiddenHandles"), c.HiddenHandles);
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Block

Block::Block() = default;

void Block::SetBounds(double left, double top, double width, double height)
{
    // Goes through the setters, which GroupBlock overrides, so for a group with members this moves
    // and scales those members. Width and height then scale about the top-left corner that was
    // just placed.
    SetLeft(left);
    SetTop(top);
    SetWidth(width);
    SetHeight(height);
}

void Block::MoveBy(double dx, double dy)
{
    m_left += dx;
    m_top += dy;
}

void Block::ScaleAbout(QPointF origin, double fx, double fy)
{
    // Scales the distance from the origin: with origin x 10, left 20 and fx 2, the left edge
    // becomes 30 and the width doubles.
    m_left = origin.x() + (m_left - origin.x()) * fx;
    m_top = origin.y() + (m_top - origin.y()) * fy;
    m_width *= fx;
    m_height *= fy;
}

void Block::BindProperties(PropertyBinder& b)
{
    DiagramControl::BindProperties(b);
    b.Double(QStringLiteral("Left"), m_left);
    b.Double(QStringLiteral("Top"), m_top);
    b.Double(QStringLiteral("Width"), m_width);
    b.Double(QStringLiteral("Height"), m_height);
    b.Color(QStringLiteral("Color"), Color);
    b.Color(QStringLiteral("SelColor"), SelColor);
    b.Pen(QStringLiteral("Pen"), Pen);
    b.Bool(QStringLiteral("Transparent"), Transparent);
    b.Gradient(QStringLiteral("Gradient"), Gradient);
    BindShadow(b);
    b.Font(QStringLiteral("Font"), Font);
    BindCommonTail(b, *this);
    b.Integer(QStringLiteral("MinWidth"), MinWidth);
    b.Integer(QStringLiteral("MinHeight"), MinHeight);
    b.Enum(QStringLiteral("Shape"), Shape, BlockShapeNames());
    // Only blocks that show a picture carry one; the others would store an empty value.
    if (!b.writing() || !Picture.isEmpty())
        b.Binary(QStringLiteral("Picture.Data"), Picture);
    b.Enum(QStringLiteral("BitmapMode"), PictureMode, BitmapModeNames());
}

// ---------------------------------------------------------------------------------------------
// DiagramBlock

void DiagramBlock::BindTag(PropertyBinder& b)
{
    b.Integer(QStringLiteral("Tag"), Tag, 0);
}

void DiagramBlock::BindShadow(PropertyBinder& b)
{
    b.Shadow(QStringLiteral("Shadow"), Shadow);
}

// ---------------------------------------------------------------------------------------------
// DiagramLine

DiagramLine::DiagramLine() = default;

QRectF DiagramLine::Bounds() const
{
    // Orders the end points so reversed lines still give a proper rectangle: (5,0)-(1,3) gives
    // (1,0)-(5,3). A straight horizontal or vertical line has zero height or width.
    return QRectF(QPointF(std::min(X0, X1), std::min(Y0, Y1)), QPointF(std::max(X0, X1), std::max(Y0, Y1)));
}

void DiagramLine::MoveBy(double dx, double dy)
{
    X0 += dx;
    X1 += dx;
    Y0 += dy;
    Y1 += dy;
}

void DiagramLine::ScaleAbout(QPointF origin, double fx, double fy)
{
    X0 = origin.x() + (X0 - origin.x()) * fx;
    X1 = origin.x() + (X1 - origin.x()) * fx;
    Y0 = origin.y() + (Y0 - origin.y()) * fy;
    Y1 = origin.y() + (Y1 - origin.y()) * fy;
}

void DiagramLine::BindProperties(PropertyBinder& b)
{
    DiagramControl::BindProperties(b);
    b.Double(QStringLiteral("X0"), X0);
    b.Double(QStringLiteral("Y0"), Y0);
    b.Double(QStringLiteral("X1"), X1);
    b.Double(QStringLiteral("Y1"), Y1);
    b.Pen(QStringLiteral("Pen"), Pen);
    b.Pen(QStringLiteral("SelPen"), SelPen);
    BindCommonTail(b, *this);
}

void DiagramLine::BindTag(PropertyBinder& b)
{
    b.Integer(QStringLiteral("Tag"), Tag, 0);
}

// ---------------------------------------------------------------------------------------------
// GroupBlock

GroupBlock::GroupBlock()
{
    // A group has no text cells of its own, unlike the single cell every other control starts
    // with.
    TextCells.clear();
}

GroupBlock::~GroupBlock()
{
    ClearMembers();
}

QRectF GroupBlock::Bounds() const
{
    // An empty group falls back to the rectangle stored in the Block fields.
    if (m_members.empty())
        return QRectF(m_left, m_top, m_width, m_height);
    // Corners rather than QRectF::united, which ignores the empty rectangle of a straight line.
    QRectF r = m_members.front()->Bounds();
    for (const DiagramControl* m : m_members) {
        const QRectF b = m->Bounds();
        r.setLeft(std::min(r.left(), b.left()));
        r.setTop(std::min(r.top(), b.top()));
        r.setRight(std::max(r.right(), b.right()));
        r.setBottom(std::max(r.bottom(), b.bottom()));
    }
    return r;
}

void GroupBlock::MoveBy(double dx, double dy)
{
    if (m_members.empty()) {
        Block::MoveBy(dx, dy);
        return;
    }
    // A group with members has no position of its own; moving it moves each member, nested groups
    // included.
    for (DiagramControl* m : m_members)
        m->MoveBy(dx, dy);
}

void GroupBlock::ScaleAbout(QPointF origin, double fx, double fy)
{
    if (m_members.empty()) {
        Block::ScaleAbout(origin, fx, fy);
        return;
    }
    for (DiagramControl* m : m_members)
        m->ScaleAbout(origin, fx, fy);
}

void GroupBlock::SetLeft(double v)
{
    // Moves by the difference: if Left() is 10 and v is 25, the members move 15 to the right.
    MoveBy(v - Left(), 0);
}

void GroupBlock::SetTop(double v)
{
    MoveBy(0, v - Top());
}

void GroupBlock::SetWidth(double v)
{
    const QRectF r = Bounds();
    // When the members span no width (for example a single vertical line), no factor can reach v,
    // so the request is ignored. Only an empty group stores v directly.
    if (m_members.empty() || r.width() <= 0) {
        if (m_members.empty())
            m_width = v;
        return;
    }
    // With a bounds width of 50 and v of 100, the factor is 2 about the top-left corner, so the
    // left edge stays where it is.
    ScaleAbout(r.topLeft(), v / r.width(), 1.0);
}

void GroupBlock::SetHeight(double v)
{
    const QRectF r = Bounds();
    if (m_members.empty() || r.height() <= 0) {
        if (m_members.empty())
            m_height = v;
        return;
    }
    ScaleAbout(r.topLeft(), 1.0, v / r.height());
}

bool GroupBlock::Contains(const DiagramControl* control) const
{
    // Walks up from the control's group, so membership at any depth of nesting counts.
    for (const GroupBlock* g = control ? control->group() : nullptr; g; g = g->group())
        if (g == this)
            return true;
    return false;
}

bool GroupBlock::AddMember(DiagramControl* control)
{
    // A control belongs to at most one group at a time, and a group can't hold itself.
    if (!control || control == this || control->group())
        return false;
    // Refuses to add a group that already contains this one at any depth, which would form a
    // cycle.
    if (control->IsGroup() && static_cast<GroupBlock*>(control)->Contains(this))
        return false;
    m_members.push_back(control);
    control->m_group = this;
    return true;
}

void GroupBlock::RemoveMember(DiagramControl* control)
{
    const auto it = std::find(m_members.begin(), m_members.end(), control);
    if (it == m_members.end())
        return;
    m_members.erase(it);
    control->m_group = nullptr;
}

void GroupBlock::ClearMembers()
{
    // Members are only unlinked, not deleted.
    for (DiagramControl* m : m_members)
        m->m_group = nullptr;
    m_members.clear();
}

void GroupBlock::BindProperties(PropertyBinder& b)
{
    DiagramControl::BindProperties(b);
    // Binds the shared tail by hand without TextCells, since a group keeps none.
    b.Flags(QStringLiteral("Restrictions"), Restrictions, ControlRestrictionNames());
    b.String(QStringLiteral("Hint"), Hint);
    b.Integer(QStringLiteral("Layer"), Layer);
    b.String(QStringLiteral("LayerName"), LayerName);
    b.Integer(QStringLiteral("HiddenHandles"), HiddenHandles);
    // Members are stored as positions in the written control list: the diagram writer adds them
    // (it knows the list), the reader resolves them once every control exists (DiagramText).
    if (!b.writing())
        b.IntegerList(QStringLiteral("Members"), StoredMemberIndexes);
}

} // namespace pw
