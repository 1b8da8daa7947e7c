// q7root on hostile ROOT files: keys whose listed copies lie, subdirectories that cannot be
// listed beside intact siblings, nesting past the depth limit, sizes that lie or pass the cap,
// FIFOs and devices, names that are not UTF-8. Each row states the command's status, what its
// standard output holds and its standard error line by line.
#include "TFile.h"
#include "TH1F.h"
#include "program_runner.h"
#include "reader.h"
#include "root_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using q7test::run_result;
using q7test::scratch_folder;
using lines = std::vector<std::string>;

run_result q7root(const scratch_folder& dir, const lines& args, const lines& env = {}) {
  q7test::run_options o;
  o.program = Q7ROOT;
  o.args = args;
  o.env.emplace_back("LC_ALL", "C.UTF-8");
  for (const std::string& e : env) {
    o.env.emplace_back(e.substr(0, e.find('=')), e.substr(e.find('=') + 1));
  }
  if (env.empty()) {
    o.unset_env.push_back("Q7ROOT_MAX_OBJECT_SIZE");
  }
  o.timeout_seconds = 20; // a command that waits on a FIFO ends here
  return q7test::run_program(dir, o);
}

/// Well-formed UTF-8 throughout: what a terminal or a script reading the messages needs.
bool valid_utf8(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = c < 0x80                 ? 1
                    : c >= 0xC2 && c <= 0xDF ? 2
                    : c >= 0xE0 && c <= 0xEF ? 3
                    : c >= 0xF0 && c <= 0xF4 ? 4
                                             : 0;
    if (n == 0 || i + n > s.size()) {
      return false;
    }
    for (std::size_t k = 1; k < n; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
        return false;
      }
    }
    i += n;
  }
  return true;
}

void put32(std::string& b, std::size_t at, std::uint32_t v) {
  for (std::size_t i = 0; i < 4; ++i) {
    b.at(at + i) = static_cast<char>(v >> (24 - 8 * i));
  }
}

/// A file of our own writer holding TH1F histograms of these names (4 bins, one fill each).
void write_histograms(const std::string& path, const lines& names, int nbins = 4) {
  TFile f(path.c_str(), "RECREATE", "", 1);
  std::vector<TH1F*> hs;
  for (const std::string& n : names) {
    hs.push_back(new TH1F(n.c_str(), "t", nbins, 0., 4.));
    hs.back()->Fill(1.5);
  }
  f.Write();
  f.Close();
}

/// Where the keys list of the top directory holds the copy of key i.
std::size_t listed_entry(const std::string& path, std::size_t i) {
  const rootio::reader r(path);
  EXPECT_TRUE(r.ok()) << r.error();
  std::size_t at = static_cast<std::size_t>(r.top().seek_keys + r.top().keys_key.keylen) + 4;
  for (std::size_t k = 0; k < i; ++k) {
    at += r.top().entries.at(k).parsed_length;
  }
  return at;
}

std::string flat(const fixture::file_spec& f) {
  const fixture::bytes b = fixture::build(f).flat();
  return std::string(b.begin(), b.end());
}

fixture::hist_spec named(const std::string& name) {
  fixture::hist_spec s;
  s.name = name;
  s.cells = {1, 1, 2, 0, 0, 1};
  return s;
}

/// The top directory holds h and a subdirectory sub holding g.
fixture::file_spec with_subdirectory() {
  fixture::file_spec f;
  f.top.records.push_back(fixture::hist_record(named("h")));
  f.top.subdirs.push_back({"sub", "", {fixture::hist_record(named("g"))}, {}});
  f.classes = fixture::th1_classes(named("h"));
  return f;
}

struct root_case {
  const char* name;
  std::function<void(const scratch_folder&)> setup;
  lines args;
  int status;
  std::vector<std::string> out_has; ///< standard output holds each of these
  lines err;                        ///< standard error, line by line
  lines env = {};
  std::size_t histograms = 0; ///< print: the "TH1F" headings expected (0: not counted)
};

void run_case(const root_case& c) {
  SCOPED_TRACE(c.name);
  scratch_folder dir;
  ASSERT_FALSE(dir.path().empty());
  c.setup(dir);
  const run_result r = q7root(dir, c.args, c.env);
  ASSERT_FALSE(r.timed_out) << "q7root waited";
  ASSERT_EQ(r.signal, 0) << r.err;
  EXPECT_EQ(r.status, c.status) << "stderr:\n" << r.err << "stdout:\n" << r.out.substr(0, 2000);
  for (const std::string& s : c.out_has) {
    EXPECT_NE(r.out.find(s), std::string::npos) << "no '" << s << "' in:\n" << r.out;
  }
  EXPECT_EQ(q7test::lines_of(r.err), c.err);
  EXPECT_TRUE(valid_utf8(r.err)) << r.err;
  EXPECT_TRUE(valid_utf8(r.out)) << r.out.substr(0, 2000);
  if (c.histograms > 0) {
    std::size_t n = 0;
    for (std::size_t at = r.out.find(": TH1F \""); at != std::string::npos;
         at = r.out.find(": TH1F \"", at + 1)) {
      ++n;
    }
    EXPECT_EQ(n, c.histograms) << r.out;
  }
}

// -- keys whose listed copies say other than their records -----------------------------------

TEST(HostileRootFiles, ListedKeyHeadersThatLie) {
  // g's copy in the keys list says its header is 4 bytes shorter than its strings take (as
  // Geant4's ROOT 5.28 output does); its record says it right
  const auto listed_short = [](const scratch_folder& dir) {
    write_histograms(dir / "g4.root", {"h", "g"});
    std::string b = dir.read("g4.root");
    const std::size_t at = listed_entry(dir / "g4.root", 1);
    b.at(at + 15) = static_cast<char>(b.at(at + 15) - 4);
    dir.write("g4.root", b);
  };
  const root_case cases[] = {
      {"LsReadsEveryKey", listed_short, {"ls", "g4.root"}, 0, {"h  g\n"}, {}},
      {"PrintReadsEveryKey", listed_short, {"print", "g4.root"}, 0, {"g: TH1F"}, {}, {}, 2},
      {"DrawReadsIt", listed_short, {"draw", "g4.root", "g"}, 0, {"g: TH1F \"t\""}, {}},
      {"CheckWarns",
       listed_short,
       {"check", "g4.root"},
       0,
       {"warning: KeysList entry 1 ('g'): fKeylen=", "g4.root: consistent, 2 warnings\n"},
       {}},
  };
  for (const auto& c : cases) {
    run_case(c);
  }
}

// -- parts that cannot be read, named once each, status 1 ------------------------------------

TEST(HostileRootFiles, SkippedPartsAreNamedAndEndInStatusOne) {
  // sub's key in the top keys list points at the top directory's own record
  const auto at_parent = [](const scratch_folder& dir) {
    std::string b = flat(with_subdirectory());
    dir.write("parent.root", b);
    const rootio::reader r(dir / "parent.root");
    put32(b, listed_entry(dir / "parent.root", 1) + 18, 100);
    dir.write("parent.root", b);
  };
  std::string keys_at; // "keys list at byte N", once the file is made
  const auto parent_line = [&keys_at](const std::string& file) {
    return "q7root: " + file + ": " + keys_at +
           ": key 2 of 2 ('sub'): the record at byte 100 holds 'fixture.root' (TFile), not this "
           "key (TDirectory) (skipped)";
  };
  {
    scratch_folder probe;
    at_parent(probe);
    const rootio::reader r(probe / "parent.root");
    keys_at = "keys list at byte " + std::to_string(r.top().seek_keys);
  }
  // sub's keys list is its parent's: listing it would go round forever
  std::string loop_line;
  const auto loop = [&loop_line](const scratch_folder& dir) {
    std::string b = flat(with_subdirectory());
    dir.write("loop.root", b);
    const rootio::reader r(dir / "loop.root");
    const auto& sub = r.top().subdirs.at(0);
    put32(b, static_cast<std::size_t>(sub.key.seek_key + sub.key.keylen) + 26,
          static_cast<std::uint32_t>(r.top().seek_keys));
    dir.write("loop.root", b);
    loop_line = "q7root: loop.root: directory 'sub': keys list at byte " +
                std::to_string(r.top().seek_keys) +
                " belongs to another directory too (a loop) (skipped)";
  };
  // 100 directories, each inside the one before, each holding a histogram
  std::string shown_path = "d0"; // the deepest directory listed
  for (int i = 1; i < 63; ++i) {
    shown_path += "/d" + std::to_string(i);
  }
  const auto nested = [](const scratch_folder& dir) {
    fixture::file_spec f;
    f.top.records.push_back(fixture::hist_record(named("h")));
    fixture::dir_spec d{"d99", "", {fixture::hist_record(named("h"))}, {}};
    for (int i = 98; i >= 0; --i) {
      d = fixture::dir_spec{"d" + std::to_string(i), "", {fixture::hist_record(named("h"))}, {d}};
    }
    f.top.subdirs.push_back(d);
    f.classes = fixture::th1_classes(named("h"));
    dir.write("deep.root", flat(f));
  };
  const auto both = [&](const scratch_folder& dir) {
    at_parent(dir);
    write_histograms(dir / "other.root", {"h"});
  };
  // built before the table: the expected lines need the files' positions
  {
    scratch_folder probe;
    loop(probe);
  }
  // a file cut after its keys list (its StreamerInfo and free segments lost), and one cut
  // through it
  std::string cut_line;
  const auto cut = [&cut_line](const scratch_folder& dir) {
    write_histograms(dir / "whole.root", {"h", "g"});
    const std::string whole = dir.read("whole.root");
    const rootio::reader r(dir / "whole.root");
    const auto keys_end = static_cast<std::size_t>(r.top().seek_keys + r.top().nbytes_keys);
    dir.write("cut.root", whole.substr(0, keys_end));
    dir.write("cut_keys.root", whole.substr(0, keys_end - 10));
    cut_line = "q7root: cut.root: the file is cut: its header says it is " +
               std::to_string(whole.size()) + " bytes long, it has " + std::to_string(keys_end) +
               ": what lies past its end is not read (skipped)";
  };
  std::string cut_keys_line;
  {
    scratch_folder probe;
    cut(probe);
    cut_keys_line = cut_line;
    const std::size_t has = cut_keys_line.find(" it has ") + 8;
    const std::size_t n = std::stoul(cut_keys_line.substr(has));
    cut_keys_line = cut_keys_line.substr(0, has) + std::to_string(n - 10);
    cut_keys_line = "q7root: cut_keys.root:" + cut_keys_line.substr(cut_keys_line.find(':', 8) + 1);
  }
  const root_case cases[] = {
      {"CutAfterItsKeys", cut, {"print", "cut.root"}, 1, {"g: TH1F"}, {cut_line}, {}, 2},
      {"CutThroughItsKeys", cut, {"ls", "cut_keys.root"}, 2, {}, {cut_keys_line}},
      {"PrintShowsTheSibling",
       at_parent,
       {"print", "parent.root"},
       1,
       {"h: TH1F \"demo\""},
       {parent_line("parent.root")},
       {},
       1},
      {"LsListsTheSibling",
       at_parent,
       {"ls", "parent.root"},
       1,
       {"h\n"},
       {parent_line("parent.root")}},
      {"DrawDrawsTheSibling",
       at_parent,
       {"draw", "parent.root", "h"},
       1,
       {"h: TH1F \"demo\""},
       {parent_line("parent.root")}},
      {"DiffNamesWhatEitherFileSkipped",
       both,
       {"diff", "parent.root", "other.root"},
       1,
       {},
       {parent_line("parent.root")}},
      {"PrintJsonStillOneDocument",
       at_parent,
       {"print", "--json", "parent.root"},
       1,
       {"{\"file\":\"parent.root\",\"histograms\":[{\"path\":\"h\""},
       {parent_line("parent.root")}},
      {"LoopedKeysList", loop, {"print", "loop.root"}, 1, {"h: TH1F"}, {loop_line}, {}, 1},
      // the top's histogram and those of 63 levels; the 64th level is named
      {"HundredNestedDirectories",
       nested,
       {"print", "deep.root"},
       1,
       {shown_path + "/h: TH1F"},
       {"q7root: deep.root: directory '" + shown_path +
        "/d63': directories nested deeper than 64 levels (skipped)"},
       {},
       64},
  };
  for (const auto& c : cases) {
    run_case(c);
  }
}

// -- sizes: the object cap and sizes that lie -------------------------------------------------

TEST(HostileRootFiles, StatedSizesAreCheckedFirst) {
  // 300000 bins of floats: 1.2 MB, more than a cap of 1 MiB
  const auto large = [](const scratch_folder& dir) {
    write_histograms(dir / "large.root", {"wide"}, 300000);
  };
  // a zlib block that says it inflates to 2000 times its size
  std::string lie_line;
  const auto lying = [&lie_line](const scratch_folder& dir) {
    fixture::file_spec f;
    f.top.records.push_back(fixture::hist_record(named("h"), "ZL"));
    f.classes = fixture::th1_classes(named("h"));
    std::string b = flat(f);
    dir.write("lies.root", b);
    const rootio::reader r(dir / "lies.root");
    const rootio::key_info k = r.top().keys.at(0);
    const std::size_t block = static_cast<std::size_t>(k.seek_key + k.keylen);
    const std::uint32_t c = std::uint32_t{static_cast<unsigned char>(b[block + 3])} |
                            std::uint32_t{static_cast<unsigned char>(b[block + 4])} << 8;
    const std::uint32_t claimed = c * 2000;
    for (std::size_t i = 0; i < 3; ++i) {
      b[block + 6 + i] = static_cast<char>(claimed >> (8 * i));
    }
    put32(b, static_cast<std::size_t>(k.seek_key) + 6, claimed);
    put32(b, listed_entry(dir / "lies.root", 0) + 6, claimed);
    dir.write("lies.root", b);
    lie_line = "q7root: lies.root: key 'h;1' (TH1F, record at byte " + std::to_string(k.seek_key) +
               "): compression block 1 (\"ZL\") of " + std::to_string(c) + " bytes says it holds " +
               std::to_string(claimed) +
               ", more than its algorithm can give (1032 to 1 at most): the object's stated "
               "size is false";
  };
  {
    scratch_folder probe;
    lying(probe);
  }
  std::string cap_line;
  {
    scratch_folder probe;
    large(probe);
    const rootio::reader r(probe / "large.root");
    const rootio::key_info& k = r.top().keys.at(0);
    cap_line = "q7root: large.root: key 'wide;1' (TH1F, record at byte " +
               std::to_string(k.seek_key) + "): the object states 1.1 MiB (" +
               std::to_string(k.objlen) +
               " bytes), more than the 1 MiB one object may take; raise the cap with "
               "--max-object-size=MIB (or Q7ROOT_MAX_OBJECT_SIZE=MIB)";
  }
  const root_case cases[] = {
      {"OverTheCap", large, {"--max-object-size=1", "print", "large.root"}, 1, {}, {cap_line}},
      {"NamedOverTheCap",
       large,
       {"draw", "large.root", "wide", "--max-object-size=1"},
       2,
       {},
       {cap_line}},
      {"CapFromTheEnvironment",
       large,
       {"print", "large.root"},
       1,
       {},
       {cap_line},
       {"Q7ROOT_MAX_OBJECT_SIZE=1"}},
      {"CapRaised",
       large,
       {"print", "large.root", "--max-object-size=2"},
       0,
       {"wide: TH1F \"t\", 300000 bins"},
       {},
       {"Q7ROOT_MAX_OBJECT_SIZE=1"}},
      {"CapNotANumber",
       large,
       {"print", "large.root", "--max-object-size=0"},
       2,
       {},
       {"q7root: --max-object-size '0' is not a size in MiB (a whole number from 1 to 1048576)"}},
      {"BlocksThatCannotHoldIt", lying, {"print", "lies.root"}, 1, {}, {lie_line}},
      {"CheckNamesTheLie",
       lying,
       {"check", "lies.root"},
       1,
       {"PROBLEM: key 'h;1' (TH1F, record at byte "},
       {}},
  };
  for (const auto& c : cases) {
    run_case(c);
  }
}

// -- what is not a regular file, and names that are not UTF-8 ---------------------------------

TEST(HostileRootFiles, OnlyRegularFilesAreOpened) {
  const auto fifo = [](const scratch_folder& dir) {
    ASSERT_EQ(::mkfifo((dir / "pipe.root").c_str(), 0600), 0);
    write_histograms(dir / "h.root", {"h"});
  };
  const std::string pipe_line =
      "q7root: pipe.root: is a FIFO (a named pipe), not a file: only regular files can be read";
  const root_case cases[] = {
      {"LsFifo", fifo, {"ls", "pipe.root"}, 2, {}, {pipe_line}},
      {"PrintFifo", fifo, {"print", "pipe.root"}, 2, {}, {pipe_line}},
      {"DrawFifo", fifo, {"draw", "pipe.root", "h"}, 2, {}, {pipe_line}},
      {"DiffFifo", fifo, {"diff", "h.root", "pipe.root"}, 2, {}, {pipe_line}},
      {"CheckFifo",
       fifo,
       {"check", "pipe.root"},
       2,
       {},
       {"q7root: pipe.root: cannot open (it is a FIFO, a named pipe: only regular files can be "
        "checked)"}},
      {"LsDevice",
       fifo,
       {"ls", "/dev/zero"},
       2,
       {},
       {"q7root: /dev/zero: is a device, not a file: only regular files can be read"}},
      {"CheckDevice",
       fifo,
       {"check", "/dev/zero"},
       2,
       {},
       {"q7root: /dev/zero: cannot open (it is a device: only regular files can be checked)"}},
  };
  for (const auto& c : cases) {
    run_case(c);
  }
}

TEST(HostileRootFiles, NamesThatAreNotUtf8AreEscaped) {
  // a file name and a histogram name in Latin-1, and one in UTF-8, which stays as it is
  const auto latin1 = [](const scratch_folder& dir) {
    write_histograms(dir / "r\xe9sultats.root", {"m\xfc", "\xc3\xa9t\xc3\xa9"});
    dir.write("notes\xe9.root", "not a ROOT file\n");
    // the first key's copy points elsewhere, so that its name is in a message
    fixture::file_spec f;
    f.top.records.push_back(fixture::hist_record(named("m\xfc")));
    f.top.records.push_back(fixture::hist_record(named("\xc3\xa9t\xc3\xa9")));
    f.classes = fixture::th1_classes(named("h"));
    std::string b = flat(f);
    dir.write("bad\xe9.root", b);
    put32(b, listed_entry(dir / "bad\xe9.root", 0) + 18, 100);
    dir.write("bad\xe9.root", b);
  };
  std::string keys_at;
  {
    scratch_folder probe;
    latin1(probe);
    keys_at = std::to_string(rootio::reader(probe / "bad\xe9.root").top().seek_keys);
  }
  const root_case cases[] = {
      {"NoSuchKey",
       latin1,
       {"print", "r\xe9sultats.root", "n\xfc"},
       2,
       {},
       {"q7root: r\\xe9sultats.root: no key n\\xfc"}},
      {"FileThatIsNotRoot",
       latin1,
       {"draw", "notes\xe9.root", "h"},
       2,
       {},
       {"q7root: notes\\xe9.root: not a ROOT file"}},
      {"UnknownCommand",
       latin1,
       {"c\xe9t", "r\xe9sultats.root"},
       2,
       {},
       {"q7root: unknown command 'c\\xe9t' (q7root --help shows the usage)"}},
      {"CheckReport",
       latin1,
       {"check", "notes\xe9.root"},
       1,
       {"PROBLEM: notes\\xe9.root: not a ROOT file\nnotes\\xe9.root: 1 problem, 0 warnings\n"},
       {}},
      {"LsListsThemEscaped",
       latin1,
       {"ls", "-l", "r\xe9sultats.root"},
       0,
       {"TH1F  ", "  m\\xfc;1  \"t\"  [current cycle]\n", "  \xc3\xa9t\xc3\xa9;1    \"t\""},
       {}},
      {"PrintHeadingEscaped",
       latin1,
       {"print", "r\xe9sultats.root", "m\xfc"},
       0,
       {"m\\xfc: TH1F \"t\", 4 bins"},
       {}},
      {"Utf8NameKept", latin1, {"print", "r\xe9sultats.root"}, 0, {"\xc3\xa9t\xc3\xa9: TH1F"}, {}},
      {"SkippedKeyNamed",
       latin1,
       {"ls", "bad\xe9.root"},
       1,
       {"\xc3\xa9t\xc3\xa9"},
       {"q7root: bad\\xe9.root: keys list at byte " + keys_at +
        ": key 1 of 2 ('m\\xfc'): the record at byte 100 holds 'fixture.root' (TFile), not this "
        "key "
        "(TH1F) (skipped)"}},
  };
  for (const auto& c : cases) {
    run_case(c);
  }
}

} // namespace
