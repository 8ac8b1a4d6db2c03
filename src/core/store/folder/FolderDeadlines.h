#pragma once
// The fleet's deadlines in the program folder: "Scadenze_Automezzi.dat"
// beside the fleet archive, a headerless file of fixed-size entries, entry
// n - 1 belonging to card n; written under the fleet archive's lock.
#include "core/store/DataSource.h"

class FolderDeadlines : public DeadlineStore
{
public:
    FolderDeadlines(QString fleetPath, int fleetRecordSize, int entrySize);

    QString Name() const override { return m_path; }
    QByteArray Read(int cardNumber) const override;
    void Walk(const std::function<void(int cardNumber, const char *entry)> &visit) const override;
    bool StoreIfUnchanged(int cardNumber, const std::function<bool(const QByteArray &)> &stillAsRead,
                          const QByteArray &entry, QByteArray *current) override;

private:
    QString m_fleetPath;
    QString m_path;
    int m_fleetRecordSize;
    int m_entrySize;
};
