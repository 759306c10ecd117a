#include "platform/ui/FileDialogMaker.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

namespace {

constexpr int kSizeColumn = 1;

// Writes file sizes in Russian units and passes everything else through unchanged.
class RussianSizeModel : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DisplayRole && index.column() == kSizeColumn) {
            const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
            const QModelIndex source = mapToSource(index);
            // A folder's size cell stays as the toolkit leaves it (empty).
            if (files && source.isValid() && !files->isDir(source))
                return QLocale(QLocale::Russian).formattedDataSize(files->size(source), 2,
                                                                  QLocale::DataSizeTraditionalFormat);
        }
        return QIdentityProxyModel::data(index, role);
    }
};

}  // namespace

std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* parent, const QString& title, QFileDialog::Options options) {
    auto dialog = std::make_unique<QFileDialog>(parent, title);
    // The options first: whether the toolkit's own dialog is used decides whether a model
    // can be put over its file list. The dialog owns that model.
    dialog->setOptions(dialog->options() | options);
    dialog->setProxyModel(new RussianSizeModel(dialog.get()));
    return dialog;
}
