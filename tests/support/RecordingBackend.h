// RecordingBackend: a stand-in database that records every call the connection and the
// transfer library make on it and answers from a script.
//
// Install() puts a new one in place as the current connection. Each call is recorded with
// its operation ("Execute", "QueryColumn", "BlobSize", "WriteBlob", "ReadBlob") and its
// UTF-8 statement, in order. A call reaches the backend only when the caller passed the
// database name "PDM", so a recorded call also shows that name was given.
//
// Answers: a responder function, when set, answers every call; otherwise queued answers
// are used one per call, first in first out; with the queue empty a call succeeds with no
// rows. For ReadBlob and BlobSize the first row of the answer is the stored value (a null first
// row reads as a null value); WriteBlob
// takes all the bytes from its source (kept in the record) before giving its answer.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "qzdb/Backend.h"
#include "qzdb/Ref.h"
#include "qzdb/RefCounted.h"

struct RecordedCall {
    std::string operation;
    std::string statement;             // the query or statement, UTF-8
    std::string column;                // blob calls only
    std::string data;                  // WriteBlob only: the bytes stored
    IQZDBBackend::ColumnValues stamp;  // WriteBlob only: its stamp's values, then its digest
};

struct ScriptedAnswer {
    bool ok = true;
    std::string error;
    std::vector<std::optional<std::string>> rows;

    static ScriptedAnswer Rows(std::vector<std::optional<std::string>> rows) { return {true, "", std::move(rows)}; }
    static ScriptedAnswer Count(long count) { return Rows({std::to_string(count)}); }
    static ScriptedAnswer Failure(std::string error = "scripted failure") { return {false, std::move(error), {}}; }
};

class RecordingBackend final : public RefCounted<IQZDBBackend> {
public:
    using Responder = std::function<ScriptedAnswer(const RecordedCall& call)>;

    RecordingBackend() = default;

    // A new stand-in, made the current connection. The returned holder keeps it alive after
    // the connection is replaced.
    static QZRef<RecordingBackend> Install();

    void SetResponder(Responder responder);
    void Queue(ScriptedAnswer answer);
    void SetMaxBlobSize(std::uint64_t size);

    std::vector<RecordedCall> Calls() const;
    // The statements of all calls, in order.
    std::vector<std::string> Statements() const;
    void ClearCalls();

    bool Execute(const std::string& statement, std::string& error) override;
    bool QueryColumn(const std::string& query, std::vector<std::optional<std::string>>& values,
                     std::string& error) override;
    std::uint64_t MaxBlobSize() const override;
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
    // Records `call` and gives its answer.
    ScriptedAnswer answer(RecordedCall call);

    mutable std::mutex m_mutex;
    std::vector<RecordedCall> m_calls;
    std::deque<ScriptedAnswer> m_queue;
    Responder m_responder;
    std::uint64_t m_maxBlobSize = 1000000000;
};
