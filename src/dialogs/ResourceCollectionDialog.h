#pragma once
// "Resource Collection": the modal window over the project's collection of extra fonts and
// pictures. Its two lists show the collection model's rows; OK applies what was added and
// removed, any other way out restores the lists as they were.
#include "model/ResourceCollection.h"

#include <QDialog>
#include <functional>
#include <optional>

class QPushButton;
class QTabWidget;
class QTableWidget;

namespace pw {

class ResourceCollectionDialog : public QDialog {
public:
    ResourceCollectionDialog(ResourceCollection& collection, QWidget* parent = nullptr);

    // The picture dialog's filter in the "text|pattern" form the main window sets.
    QString PictureFilter = QStringLiteral("Monochrome bitmap files (*.bmp)|*.bmp");
    // The picture dialog (several files at once); by default a file dialog with PictureFilter.
    std::function<QStringList()> ChoosePictures;
    // "Add Font": shows the collection's own font selector (OK captioned "Add", made by the main
    // window, which owns it) and gives what it chose; nothing when it was cancelled.
    std::function<std::optional<FontChoice>()> ChooseFont;
    // "What is this?": the help topic of a keyword ("Resource Collection").
    std::function<void(const QString& keyword)> ShowHelpTopic;
    // Whenever the window is left (the project's ResourceCollectionShown is cleared).
    std::function<void()> Left;

    QTableWidget* ImageGrid() const { return m_imageGrid; }
    QTableWidget* FontGrid() const { return m_fontGrid; }
    QTabWidget* Pages() const { return m_pages; }
    QPushButton* Button(const QString& objectName) const;

    void ChooseAndAddImages();
    void ChooseAndAddFont();
    void RemoveSelectedImages();
    void RemoveSelectedFonts();
    void RemoveAllImages();
    void RemoveAllFonts();
    void ApplyAndClose();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void RefreshGrids();
    void FocusDefaultButton();
    std::vector<int> SelectedRows(QTableWidget* grid) const;

    ResourceCollection& m_collection;
    QTabWidget* m_pages = nullptr;
    QTableWidget* m_imageGrid = nullptr;
    QTableWidget* m_fontGrid = nullptr;
    bool m_okPressed = false;
};

} // namespace pw
