// FaultyBackend: a database that fails one chosen call, for tests of what every operation
// leaves behind when the database or the transfer fails at any step.
//
// It passes every call to a real backend and numbers them from 1: statements and queries
// (Execute, QueryColumn) and transfers (WriteBlob, ReadBlob, BlobSize) alike. The call whose
// number is the chosen one fails, in one of two ways:
//   - Before: the call never reaches the database (the link was down).
//   - After: the database does the work but the answer is lost (the link broke on the way
//     back); a read hands over part of its first chunk and then breaks off, and a write
//     stops half-way through its bytes.
// Every other call is passed on unchanged. Install() puts one over the current connection's
// backend; Remove() puts the real backend back.
#pragma once

#include <string>

#include "qzdb/Backend.h"
#include "qzdb/Ref.h"
#include "qzdb/RefCounted.h"

class FaultyBackend final : public RefCounted<IQZDBBackend> {
public:
    enum class Cut { Before, After };

    // A wrapper over `real` (one reference taken) that fails call number `failAt` (0: none).
    FaultyBackend(IQZDBBackend* real, int failAt, Cut cut);

    // A wrapper over the current connection's backend, made the current connection.
    static QZRef<FaultyBackend> Install(int failAt, Cut cut);
    // Makes the real backend the current connection again.
    void Remove();

    // How many calls were made so far, the failed one included.
    int Calls() const { return m_calls; }
    // The operation and statement of the failed call; empty while none failed.
    const std::string& FailedCall() const { return m_failed; }

    bool Execute(const std::string& statement, std::string& error) override;
    bool QueryColumn(const std::string& query, std::vector<std::optional<std::string>>& values,
                     std::string& error) override;
    std::vector<std::string> LocalFiles() const override { return m_real->LocalFiles(); }
    std::uint64_t MaxBlobSize() const override { return m_real->MaxBlobSize(); }
    using IQZDBBackend::ReadBlob;
    using IQZDBBackend::WriteBlob;
    bool WriteBlob(const std::string& rowQuery, const std::string& column, std::uint64_t size,
                   const ChunkSource& source, const Stamp* stamp, std::string& error) override;
    bool BlobSize(const std::string& rowQuery, const std::string& column, std::uint64_t& size,
                  std::string& error) override;
    bool ReadBlob(const std::string& rowQuery, const std::string& column, const std::string& digestColumn,
                  const std::function<void(const BlobHeader& header)>& onStart, const ChunkSink& sink,
                  std::string& error) override;

private:
    // Numbers a call; true when it is the one to fail (its name and statement kept).
    bool isChosen(const char* operation, const std::string& statement);
    // Makes `error` say the link broke and returns false.
    static bool broken(std::string& error);

    QZRef<IQZDBBackend> m_real;
    int m_failAt;
    Cut m_cut;
    int m_calls = 0;
    std::string m_failed;
};
