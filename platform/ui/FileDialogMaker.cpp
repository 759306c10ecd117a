#include "platform/ui/FileSizeColumn.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

namespace {

constexpr int kSizeColumn = 1;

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

void ShowFileSizesInRussian(QFileDialog& dialog) { dialog.setProxyModel(new RussianSizeModel(&dialog)); }
