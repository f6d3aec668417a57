/*
 * Wraps a real backend so that one numbered call fails: each override first asks isChosen, which
 * counts the call and keeps its name, and calls that are not chosen go straight to the real
 * backend. The chosen call either skips the real backend (Before) or runs it and throws its
 * outcome away (After), and in both cases reports the injected link error. Install swaps the
 * current connection over to the wrapper, and Remove swaps it back to the backend the wrapper was
 * built over.
 */
#include "support/FaultyBackend.h"

#include <algorithm>

#include "QZDBConnection.h"

// m_calls starts at 0 and the first call is numbered 1, so a failAt of 0 never matches.
FaultyBackend::FaultyBackend(IQZDBBackend* real, int failAt, Cut cut)
    : m_real(QZRef<IQZDBBackend>::Share(real)), m_failAt(failAt), m_cut(cut)
{
}

QZRef<FaultyBackend> FaultyBackend::Install(int failAt, Cut cut)
{
    // The wrapper goes over whatever backend is current at this moment, so a second Install stacks
    // a new wrapper on top of the first.
    CQZDBConnect* current = CQZDBConnect::GetCurDBConnect();
    auto faulty = QZRef<FaultyBackend>::Adopt(new FaultyBackend(current->Backend(), failAt, cut));
    CQZDBConnect::SetCurDBConnect(CQZDBConnect(faulty.get()));
    return faulty;
}

void FaultyBackend::Remove()
{
    // Restores the backend this wrapper was built over, which is not always the one that is
    // current now.
    CQZDBConnect::SetCurDBConnect(CQZDBConnect(m_real.get()));
}

bool FaultyBackend::isChosen(const char* operation, const std::string& statement)
{
    // With failAt 3, calls 1 and 2 pass, call 3 fails, and calls 4 and later pass again because
    // the counter keeps growing past failAt.
    if (++m_calls != m_failAt) return false;
    m_failed = std::string(operation) + " " + statement;
    return true;
}

bool FaultyBackend::broken(std::string& error)
{
    // Overwrites any error text the real backend wrote in After mode, so the caller always sees
    // the same injected failure.
    error = "server closed the connection unexpectedly (injected)";
    return false;
}

bool FaultyBackend::Execute(const std::string& statement, std::string& error)
{
    if (!isChosen("Execute", statement)) return m_real->Execute(statement, error);
    // In After mode the statement really runs, so the database may keep a change the caller
    // believes failed.
    if (m_cut == Cut::After) m_real->Execute(statement, error);
    return broken(error);
}

bool FaultyBackend::QueryColumn(const std::string& query, std::vector<std::optional<std::string>>& values,
                                std::string& error)
{
    if (!isChosen("QueryColumn", query)) return m_real->QueryColumn(query, values, error);
    if (m_cut == Cut::After) m_real->QueryColumn(query, values, error);
    // Rows the real query may have filled in After mode are dropped, so the caller gets no result.
    values.clear();
    return broken(error);
}

bool FaultyBackend::WriteBlob(const std::string& rowQuery, const std::string& column, std::uint64_t size,
                              const ChunkSource& source, const Stamp* stamp, std::string& error)
{
    if (!isChosen("WriteBlob", rowQuery)) return m_real->WriteBlob(rowQuery, column, size, source, stamp, error);
    // After mode does not do a full write here; it goes on to the half-way transfer below.
    if (m_cut == Cut::Before) return broken(error);
    // The link breaks once half of the bytes went out.
    std::uint64_t sent = 0;
    // Caps the source at size/2 bytes. With size 10, each request is limited to what is left of
    // the first 5 bytes, and once 5 are sent the next request returns -1 instead of reading more.
    ChunkSource halfway = [&](char* buffer, std::size_t capacity) -> long {
        if (sent >= size / 2) return -1;
        long got = source(buffer, std::min<std::uint64_t>(capacity, size / 2 - sent));
        if (got > 0) sent += static_cast<std::uint64_t>(got);
        return got;
    };
    // The real write's own result is ignored, and whatever it left in the database is what the
    // test then inspects.
    m_real->WriteBlob(rowQuery, column, size, halfway, stamp, error);
    return broken(error);
}

bool FaultyBackend::BlobSize(const std::string& rowQuery, const std::string& column, std::uint64_t& size,
                             std::string& error)
{
    if (!isChosen("BlobSize", rowQuery)) return m_real->BlobSize(rowQuery, column, size, error);
    if (m_cut == Cut::After) m_real->BlobSize(rowQuery, column, size, error);
    return broken(error);
}

bool FaultyBackend::ReadBlob(const std::string& rowQuery, const std::string& column, const std::string& digestColumn,
                             const std::function<void(const BlobHeader& header)>& onStart, const ChunkSink& sink,
                             std::string& error)
{
    if (!isChosen("ReadBlob", rowQuery)) return m_real->ReadBlob(rowQuery, column, digestColumn, onStart, sink, error);
    if (m_cut == Cut::Before) return broken(error);
    // The link breaks after half of the first chunk arrived.
    ChunkSink halfway = [&](const char* data, std::size_t size) {
        // Hands over the first half of the chunk, or nothing for a one-byte chunk, and returns
        // false to tell the real backend to stop.
        if (size > 1) sink(data, size / 2);
        return false;
    };
    m_real->ReadBlob(rowQuery, column, digestColumn, onStart, halfway, error);
    return broken(error);
}
