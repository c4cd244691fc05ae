// Faults in-process: the output fails part-way through the writer, or the
// input fails part-way or at once. A run must report the fault, stop writing,
// and never pass off a partial result as a full one.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <thread>

#include "format/formatter.h"
#include "fd_helpers.h"
#include "reliability/document_generator.h"

namespace tagloom {
namespace {

const Settings kArgs = Settings::fromArguments("4t", "D", "D", "D");

// Accepts `limit` bytes, then fails every write with `error`.
class FailingSink : public OutputSink {
 public:
  FailingSink(size_t limit, int error) : limit_(limit), error_(error) {}
  bool write(const char* data, size_t size) override {
    if (failedCalls > 0) ++callsAfterFailure;
    size_t room = limit_ - accepted.size();
    if (size > room) {
      accepted.append(data, room);
      ++failedCalls;
      errno = error_;
      return false;
    }
    accepted.append(data, size);
    return true;
  }
  std::string accepted;
  int failedCalls = 0;
  int callsAfterFailure = 0;

 private:
  size_t limit_;
  int error_;
};

// Some megabytes of generated pages: many read blocks, more than are read
// ahead, and many output drains.
std::string bigInput() {
  std::string input;
  for (uint64_t i = 0; input.size() < (size_t{4} << 20); ++i) input += test::generateDocument(7, i) + "\n";
  return input;
}

// A run over what `fd` gives, its output gathered in `output`.
StreamResult formatInto(std::string& output, int fd) {
  StringSink sink(output);
  Writer writer(sink);
  StreamResult result = formatStream(kArgs, fd, writer);
  return result;
}

// A file holding `text`, positioned at its start.
int fileHolding(const std::string& text) {
  std::FILE* f = std::tmpfile();
  EXPECT_NE(f, nullptr);
  int fd = dup(fileno(f));
  std::fclose(f);
  EXPECT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  EXPECT_EQ(lseek(fd, 0, SEEK_SET), 0);
  return fd;
}

TEST(StreamFaults, WriteFailurePartWayIsReportedAndStopsTheRun) {
  const std::string input = bigInput();
  const std::string full = formatString(kArgs, input);
  ASSERT_GT(full.size(), size_t{300000});
  for (size_t limit : {size_t{0}, size_t{1}, size_t{4095}, size_t{65536}, size_t{200001}}) {
    FailingSink sink(limit, EIO);
    Writer writer(sink);
    int fd = fileHolding(input);
    StreamResult result = formatStream(kArgs, fd, writer);
    EXPECT_EQ(result.writeError, EIO) << limit;
    EXPECT_EQ(result.readError, 0) << limit;
    // What did get out is exactly the start of the right output.
    EXPECT_EQ(sink.accepted, full.substr(0, limit)) << limit;
    EXPECT_EQ(sink.callsAfterFailure, 0) << limit;
    // The run stopped reading soon after the failure instead of formatting the rest.
    EXPECT_LT(lseek(fd, 0, SEEK_CUR), static_cast<off_t>(input.size())) << limit;
    close(fd);
  }
}

TEST(StreamFaults, ReadFailurePartWayKeepsTheLinesBeforeIt) {
  // A stream socket whose peer closed with data left unread reports
  // ECONNRESET once the bytes already sent have been read.
  const std::string input = "<div>\n  one\n\t</div>\n<p>last, no newline";
  int sv[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
  ASSERT_EQ(::write(sv[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
  ASSERT_EQ(::write(sv[0], "x", 1), 1);
  close(sv[1]);

  std::string output;
  StreamResult result = formatInto(output, sv[0]);
  close(sv[0]);
  EXPECT_EQ(result.readError, ECONNRESET);
  EXPECT_EQ(result.writeError, 0);
  // The unfinished last line is not passed on as if the input had ended there.
  EXPECT_EQ(output, formatString(kArgs, "<div>\n  one\n\t</div>\n"));
}

TEST(StreamFaults, ReadFailureAfterBulkInput) {
  // The same fault after more input than is read ahead: every whole line
  // read before it is laid out, the unfinished one is not.
  const std::string input = bigInput() + "<p>unfinished";
  int sv[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
  ASSERT_EQ(::write(sv[0], "x", 1), 1);
  std::thread feeder([&] {
    test::writeAll(sv[1], input);
    close(sv[1]);
  });
  std::string output;
  StreamResult result = formatInto(output, sv[0]);
  feeder.join();
  close(sv[0]);
  EXPECT_EQ(result.readError, ECONNRESET);
  EXPECT_EQ(output, formatString(kArgs, input.substr(0, input.rfind('\n') + 1)));
}

TEST(StreamFaults, UnreadableInputIsReported) {
  std::string output;
  StreamResult result = formatInto(output, -1);
  EXPECT_EQ(result.readError, EBADF);
  EXPECT_EQ(result.writeError, 0);
  EXPECT_EQ(output, "");
}

}  // namespace
}  // namespace tagloom
