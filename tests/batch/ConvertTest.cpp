// Tests of the batch API: results in input order, hooks on the calling
// thread, the JSON form and the summary, cancellation and option errors.
#include "batch/Convert.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "batch/BatchFixtures.h"
#include "support/BadInputs.h"
#include "support/TestSupport.h"

namespace zdl::batch {
namespace {

TEST(ConvertTest, ResultsInInputOrderWithEveryFileReportedOnce) {
  test::TempDir tmp;
  // Four inputs: "a" is 16-bit with 2 records, "b" is 8-bit with 1 record, "c" is two bytes that
  // are no measurement, and "d" is 16-bit with 0 records.
  test::writeMeasurementFile(tmp.file("in/a.xzdl"), 2);
  test::writeMeasurementFile(tmp.file("in/b.zdl"), 1);
  test::writeFileBytes(tmp.file("in/c.zdl"), {'n', 'o'});
  test::writeMeasurementFile(tmp.file("in/d.xzdl"), 0);
  ConvertOptions options;
  options.outDir = tmp.file("out");
  // Three workers run, yet the results and the progress calls must keep input order and the
  // calling thread.
  options.jobs = 3;
  std::vector<std::string> reported;
  const std::thread::id caller = std::this_thread::get_id();
  ConvertHooks hooks;
  hooks.progress = [&](const ConvertProgress& p) {
    EXPECT_EQ(std::this_thread::get_id(), caller);
    // Five is the four files found in "in" plus the missing "nothing" argument, which still counts
    // as an input.
    EXPECT_EQ(p.total, 5u);
    if (p.finished) reported.push_back(p.finished->input);
  };
  const auto results = convert({tmp.file("in"), tmp.file("nothing")}, options, hooks);
  ASSERT_EQ(results.size(), 5u);
  EXPECT_EQ(results[0].input, tmp.file("in") + "/a.xzdl");
  EXPECT_EQ(results[0].status, Status::Converted);
  // The header gives 4 pages and each record adds 2: for "a" that is 4 + 2 × 2 = 8, and for "d",
  // with no records, 4.
  EXPECT_EQ(results[0].pages, 8);
  EXPECT_EQ(results[0].bytes, static_cast<std::int64_t>(
                                  std::filesystem::file_size(tmp.file("out/a.tif"))));
  EXPECT_EQ(results[1].status, Status::Converted);
  EXPECT_EQ(results[2].status, Status::Failed);
  // error() joins class and message with ": ", and this message carries no final period.
  EXPECT_EQ(results[2].error(), "EZDecompressionError: data error");
  EXPECT_FALSE(std::filesystem::exists(tmp.file("out/c.tif")));
  EXPECT_EQ(results[3].pages, 4);
  EXPECT_EQ(results[4].input, tmp.file("nothing"));
  // An input that was never found gets no output path.
  EXPECT_EQ(results[4].output, "");
  EXPECT_EQ(results[4].errorClass, "EFOpenError");
  EXPECT_EQ(reported.size(), 5u);
  // Converted are a, b and d; failed are c and the missing argument.
  EXPECT_EQ(summaryLine(results), "3 converted, 0 skipped, 2 failed");

  const auto j = convertJson(results);
  EXPECT_EQ(j["converted"], 3);
  EXPECT_EQ(j["failed"], 2);
  EXPECT_EQ(j["files"][0]["status"], "converted");
  EXPECT_TRUE(j["files"][0]["error"].is_null());
  EXPECT_EQ(j["files"][2]["error"], "EZDecompressionError: data error");
  std::string keys;
  // The keys of each file object come in this fixed order, and "error" is null for a converted
  // file.
  for (const auto& [key, value] : j["files"][0].items()) keys += key + ",";
  EXPECT_EQ(keys, "input,output,pages,bytes,seconds,status,error,");
}

TEST(ConvertTest, CancelledRunLeavesNoOutputAndFailsEveryFile) {
  test::TempDir tmp;
  // Four 16-bit files, f0 to f3, with 3 records each.
  for (int k = 0; k < 4; ++k) test::writeMeasurementFile(tmp.file("f" + std::to_string(k) + ".xzdl"), 3);
  ConvertOptions options;
  options.jobs = 1;
  ConvertHooks hooks;
  hooks.cancelled = [] { return true; };
  const auto results = convert({tmp.path()}, options, hooks);
  ASSERT_EQ(results.size(), 4u);
  std::size_t interrupted = 0;
  for (const auto& r : results) {
    if (r.status == Status::Failed) {
      EXPECT_EQ(r.errorClass, "EInterrupted");
      EXPECT_FALSE(std::filesystem::exists(r.output)) << r.output;
      ++interrupted;
    }
  }
  // The hook answers "cancelled" from the start, so no file begins.
  EXPECT_EQ(interrupted, 4u);
  std::size_t entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(tmp.path()))
    entries += e.path().extension() == ".tmp";
  EXPECT_EQ(entries, 0u);
}

TEST(ConvertTest, EveryBadInputFailsItsOwnFileOnly) {
  const std::vector<test::BadInput> cases = test::badInputs();
  test::TempDir tmp;
  test::writeMeasurementFile(tmp.file("in/good.xzdl"), 1);
  std::vector<std::string> inputs = {tmp.file("in/good.xzdl")};
  // The bad files are named bad0.zdl onward in case order, so results[k + 1] belongs to cases[k]
  // behind the good file.
  for (std::size_t k = 0; k < cases.size(); ++k) {
    inputs.push_back(tmp.file("in/bad" + std::to_string(k) + ".zdl"));
    test::writeFileBytes(inputs.back(), cases[k].file);
  }
  ConvertOptions options;
  options.outDir = tmp.file("out");
  options.jobs = 2;
  const auto results = convert(inputs, options);
  ASSERT_EQ(results.size(), inputs.size());
  EXPECT_EQ(results[0].status, Status::Converted);
  for (std::size_t k = 0; k < cases.size(); ++k) {
    SCOPED_TRACE(cases[k].name);
    EXPECT_EQ(results[k + 1].error(), std::string(cases[k].className) + ": " + cases[k].message);
  }
  std::vector<std::string> outputs;
  for (const auto& e : std::filesystem::directory_iterator(tmp.file("out")))
    outputs.push_back(e.path().filename().string());
  // Failed inputs leave nothing in the output directory.
  EXPECT_EQ(outputs, std::vector<std::string>{"good.tif"});
}

TEST(ConvertTest, DeflateWithThePlainFormatIsAnOptionError) {
  ConvertOptions options;
  options.format = Format::Plain;
  options.compression = Compression::Deflate;
  // The option conflict is rejected by a throw, even though "x.zdl" does not exist.
  EXPECT_THROW(convert({"x.zdl"}, options), OptionError);
}

TEST(ConvertTest, NothingFoundIsNoFailure) {
  test::TempDir tmp;
  // An empty directory yields an empty result list and no exception, even with default options.
  EXPECT_TRUE(convert({tmp.path()}, {}).empty());
}

}  // namespace
}  // namespace zdl::batch
