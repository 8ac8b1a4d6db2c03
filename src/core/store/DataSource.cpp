/*
 * Holds the workstation's chosen data source behind one mutex; CurrentDataSource falls back to the
 * program folder whenever none is set, so setting an empty source restores it.
 */
#include "core/store/DataSource.h"

#include <mutex>

namespace {
std::mutex &guard()
{
    static std::mutex m;
    return m;
}
std::shared_ptr<const DataSource> &chosen()
{
    static std::shared_ptr<const DataSource> source;
    return source;
}
} // namespace

const DataSource &CurrentDataSource()
{
    const std::lock_guard<std::mutex> lock(guard());
    if (!chosen())
        chosen() = ProgramFolderSource();
    return *chosen();
}

void SetDataSource(std::shared_ptr<const DataSource> source)
{
    const std::lock_guard<std::mutex> lock(guard());
    chosen() = std::move(source);
}
