/*
 * Prepares the settings store for the dialect the backend reports, and registers that preparation
 * through QZSetStorePreparer.
 */
#include "qzstore/SettingsStore.h"

#include "HistoryVersionsWarning.h"
#include "PostgresSchema.h"
#include "SqliteSchema.h"

bool QZPrepareSettingsStore(IQZDBBackend& backend, std::string& error)
{
    bool prepared = true;
    switch (backend.Kind()) {
        case IQZDBBackend::Dialect::Sqlite:
            prepared = PrepareSqliteStore(backend, error);
            break;
        case IQZDBBackend::Dialect::Postgres:
            prepared = PreparePostgresStore(backend, error);
            break;
        case IQZDBBackend::Dialect::Other:
            // Other dialects get no tables and no history warning, yet count as prepared.
            return true;
    }
    if (prepared) WarnOfUnusableHistoryVersions(backend);
    return prepared;
}

void QZUseSettingsStore()
{
    QZSetStorePreparer(QZPrepareSettingsStore);
}
