#pragma once
// The attached documents in the program folder: one flat folder
// "Documenti_Allegati" in it, shared by every vehicle, each document a
// file of its bare name.
#include "core/store/DataSource.h"

class FolderAttachments : public AttachmentStore
{
public:
    bool Has(const QString &name) const override;
    QString FreeName(const std::function<QString(int n)> &nthName) const override;
    void Keep(const QString &source, const QString &name) override;
    QString OpenPath(const QString &name) const override;
    bool IsKeptCopy(const QString &source, const QString &name) const override;
};
