/*
 * Shows a modal, tabbed window over a ResourceCollection, with one grid of pictures and one of
 * fonts. Each button calls one collection method, and RefreshGrids then rebuilds both grids from
 * the collection's rows. Showing the window opens a session with BeginDialog. ApplyAndClose runs
 * ApplyOk and marks OK as pressed, and done closes the session with EndDialog, passing whether OK
 * was pressed, before calling Left. The choosers, the help and the Left notice are std::function
 * members that the owner sets; an empty one makes its button do nothing.
 */
#include "dialogs/ResourceCollectionDialog.h"

#include "dialogs/DialogButtons.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pw {

namespace {

// Makes a read-only grid that selects whole rows, several at a time. A width of 0 stays 0 rather
// than widening to its caption, so a column meant to be hidden keeps no width: for {238, 117, 0}
// the first two may grow, the third does not.
QTableWidget* NewGrid(QWidget* parent, const QString& name, const QStringList& captions, const QList<int>& widths)
{
    auto* grid = new QTableWidget(0, int(captions.size()), parent);
    grid->setObjectName(name);
    // Tab goes on to the page's buttons; the arrow keys move among the rows.
    grid->setTabKeyNavigation(false);
    grid->setHorizontalHeaderLabels(captions);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    // The given widths, widened where the caption would not fit in this font.
    for (int i = 0; i < widths.size(); ++i)
        grid->setColumnWidth(i, widths[i] == 0 ? 0 : std::max(widths[i], grid->horizontalHeader()->sectionSizeHint(i)));
    return grid;
}

// autoDefault is off so that a focused button does not take Return for itself; only the button set
// through SetDefaultButton gets it.
QPushButton* NewButton(QWidget* parent, QLayout* layout, const QString& name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    layout->addWidget(button);
    return button;
}

// The selection is cleared before the rows are replaced, so no old selection lands on new rows. A
// row with fewer texts than the grid has columns leaves its last cells empty.
void FillGrid(QTableWidget* grid, const std::vector<QStringList>& rows)
{
    grid->setUpdatesEnabled(false);
    grid->clearSelection();
    grid->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            grid->setItem(r, c, new QTableWidgetItem(rows[r][c]));
    grid->setUpdatesEnabled(true);
}

// "text|pattern|text|pattern" -> "text;;text" (each text already names its patterns).
QString QtFilter(const QString& filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList out;
    // Only the even-indexed parts are kept: "Monochrome bitmap files (*.bmp)|*.bmp" becomes
    // "Monochrome bitmap files (*.bmp)". With several filters, each text is joined to the next by
    // ";;".
    for (int i = 0; i < parts.size(); i += 2)
        out << parts[i];
    return out.join(QStringLiteral(";;"));
}

// Holds the busy cursor for the life of a scope and restores it when the scope ends, even when a
// call inside throws.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

ResourceCollectionDialog::ResourceCollectionDialog(ResourceCollection& collection, QWidget* parent)
    : QDialog(parent), m_collection(collection)
{
    setObjectName(QStringLiteral("frmResourceCollection"));
    setWindowTitle(QStringLiteral("Resource Collection"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(m_pages);

    auto* imagePage = new QWidget(m_pages);
    auto* imageLayout = new QVBoxLayout(imagePage);
    m_imageGrid = NewGrid(imagePage, QStringLiteral("ImageGrid"),
                          {QStringLiteral("Name"), QStringLiteral("Type"), QString()}, {238, 117, 0});
    // The third column carries each row's Path, which is kept in the grid but never shown.
    m_imageGrid->setColumnHidden(2, true);
    imageLayout->addWidget(m_imageGrid);
    auto* imageButtons = new QHBoxLayout;
    imageLayout->addLayout(imageButtons);
    connect(NewButton(imagePage, imageButtons, QStringLiteral("AddImagesBtn"), QStringLiteral("Add Images")),
            &QPushButton::clicked, this, &ResourceCollectionDialog::ChooseAndAddImages);
    connect(NewButton(imagePage, imageButtons, QStringLiteral("RemoveImageBtn"), QStringLiteral("Remove Image")),
            &QPushButton::clicked, this, &ResourceCollectionDialog::RemoveSelectedImages);
    connect(
        NewButton(imagePage, imageButtons, QStringLiteral("RemoveAllImagesBtn"), QStringLiteral("Remove all Images")),
        &QPushButton::clicked, this, &ResourceCollectionDialog::RemoveAllImages);
    imageButtons->addStretch();
    m_pages->addTab(imagePage, QStringLiteral("Image List"));

    auto* fontPage = new QWidget(m_pages);
    auto* fontLayout = new QVBoxLayout(fontPage);
    m_fontGrid =
        NewGrid(fontPage, QStringLiteral("FontGrid"),
                {QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Char Range"), QStringLiteral("Style")},
                {96, 50, 71, 138});
    fontLayout->addWidget(m_fontGrid);
    auto* fontButtons = new QHBoxLayout;
    fontLayout->addLayout(fontButtons);
    connect(NewButton(fontPage, fontButtons, QStringLiteral("AddFontBtn"), QStringLiteral("Add Font")),
            &QPushButton::clicked, this, &ResourceCollectionDialog::ChooseAndAddFont);
    connect(NewButton(fontPage, fontButtons, QStringLiteral("RemoveFontBtn"), QStringLiteral("Remove Font")),
            &QPushButton::clicked, this, &ResourceCollectionDialog::RemoveSelectedFonts);
    connect(NewButton(fontPage, fontButtons, QStringLiteral("RemoveAllFontsBtn"), QStringLiteral("Remove All Fonts")),
            &QPushButton::clicked, this, &ResourceCollectionDialog::RemoveAllFonts);
    fontButtons->addStretch();
    m_pages->addTab(fontPage, QStringLiteral("Font List"));

    auto* bottom = new QHBoxLayout;
    layout->addLayout(bottom);
    connect(NewButton(this, bottom, QStringLiteral("HelpBtn"), QStringLiteral("What is this?")), &QPushButton::clicked,
            this, [this] {
                if (ShowHelpTopic)
                    ShowHelpTopic(QStringLiteral("Resource Collection"));
            });
    bottom->addStretch();
    QPushButton* ok = NewButton(this, bottom, QStringLiteral("OkBtn"), QStringLiteral("OK"));
    connect(ok, &QPushButton::clicked, this, &ResourceCollectionDialog::ApplyAndClose);
    connect(NewButton(this, bottom, QStringLiteral("CancelBtn"), QStringLiteral("Cancel")), &QPushButton::clicked, this,
            &QDialog::reject);
    SetDefaultButton(*this, *ok);

    // The default picture chooser; an owner may assign its own after construction, as a test
    // would.
    ChoosePictures = [this] {
        return QFileDialog::getOpenFileNames(this, QString(), QString(), QtFilter(PictureFilter));
    };
    resize(460, 380);
    // Fills the grids at construction as well, so they hold rows before the first showEvent.
    RefreshGrids();
}

QPushButton* ResourceCollectionDialog::Button(const QString& objectName) const
{
    return findChild<QPushButton*>(objectName);
}

void ResourceCollectionDialog::showEvent(QShowEvent* event)
{
    // Reset on every show, so OK pressed in an earlier showing does not count when this one is
    // left by Cancel.
    m_okPressed = false;
    m_collection.DialogVisible = true;
    m_collection.BeginDialog();
    // FirstActivation runs only while the collection reports a pending file, under the busy
    // cursor.
    if (m_collection.FilePending) {
        WaitCursor wait;
        m_collection.FirstActivation();
    }
    // Each showing opens on the "Image List" page.
    m_pages->setCurrentIndex(0);
    RefreshGrids();
    QDialog::showEvent(event);
}

void ResourceCollectionDialog::RefreshGrids()
{
    // The collection keeps an empty row in a list with nothing in it; the grid shows no row
    // there, so that nothing blank can be selected.
    std::vector<QStringList> images, fonts;
    for (const CollectionImageRow& row : m_collection.ImageRows())
        if (!row.IsEmpty())
            images.push_back({row.Name, row.Type, row.Path});
    for (const CollectionFontRow& row : m_collection.FontRows())
        if (!row.IsEmpty())
            fonts.push_back({row.Name, row.Size, row.Range, row.Style});
    FillGrid(m_imageGrid, images);
    FillGrid(m_fontGrid, fonts);
    // FillGrid cleared the selection, so the newest added row is selected again after every
    // refresh.
    if (m_collection.LastAddedImageRow() >= 0)
        m_imageGrid->selectRow(m_collection.LastAddedImageRow());
    if (m_collection.LastAddedFontRow() >= 0)
        m_fontGrid->selectRow(m_collection.LastAddedFontRow());
    m_pages->setTabText(0, m_collection.ImagePageCaption());
    m_pages->setTabText(1, m_collection.FontPageCaption());
}

std::vector<int> ResourceCollectionDialog::SelectedRows(QTableWidget* grid) const
{
    std::vector<int> rows;
    // selectedRows lists each row whose cells are all selected, and whole-row selection makes
    // every selected row qualify. The grids hide empty rows only in a list with nothing else, so
    // these row numbers are the collection's own.
    for (const QModelIndex& index : grid->selectionModel()->selectedRows())
        rows.push_back(index.row());
    return rows;
}

void ResourceCollectionDialog::ChooseAndAddImages()
{
    // No chooser and a cancelled chooser both give an empty list and change nothing.
    const QStringList files = ChoosePictures ? ChoosePictures() : QStringList();
    if (files.isEmpty())
        return;
    {
        WaitCursor wait;
        m_collection.AddImages(files);
    }
    RefreshGrids();
    FocusDefaultButton();
}

void ResourceCollectionDialog::ChooseAndAddFont()
{
    // An unset ChooseFont counts as a cancelled choice.
    const std::optional<FontChoice> choice = ChooseFont ? ChooseFont() : std::nullopt;
    if (!choice)
        return;
    m_collection.AddFont(*choice);
    RefreshGrids();
    FocusDefaultButton();
}

void ResourceCollectionDialog::FocusDefaultButton()
{
    // Once something is added, Return is for OK, not for the add button again.
    Button(QStringLiteral("OkBtn"))->setFocus(Qt::OtherFocusReason);
}

void ResourceCollectionDialog::RemoveSelectedImages()
{
    m_collection.RemoveImageRows(SelectedRows(m_imageGrid));
    RefreshGrids();
}

void ResourceCollectionDialog::RemoveSelectedFonts()
{
    m_collection.RemoveFontRows(SelectedRows(m_fontGrid));
    RefreshGrids();
}

void ResourceCollectionDialog::RemoveAllImages()
{
    m_collection.RemoveAllImages();
    RefreshGrids();
}

void ResourceCollectionDialog::RemoveAllFonts()
{
    m_collection.RemoveAllFonts();
    RefreshGrids();
}

// ApplyOk runs first; m_okPressed is set before accept so that done passes true to EndDialog.
void ResourceCollectionDialog::ApplyAndClose()
{
    {
        WaitCursor wait;
        m_collection.ApplyOk();
    }
    m_okPressed = true;
    accept();
}

// Every way out reaches this: OK through accept, and Cancel, Escape or the close box through
// reject. Only OK leaves m_okPressed true, so every other exit ends the session with false. Left
// runs before the window closes, and the grids are rebuilt to show the lists as EndDialog left
// them.
void ResourceCollectionDialog::done(int result)
{
    m_collection.EndDialog(m_okPressed);
    if (Left)
        Left();
    RefreshGrids();
    QDialog::done(result);
}

} // namespace pw
