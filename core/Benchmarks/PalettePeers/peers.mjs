// Times four fuzzy finders on the items and queries that PaletteSearchBenchmarks writes, each
// query right after our own search of it in the same run (our benchmark binary run for that query
// alone), and prints a table of every query with each peer's time and our ratio over it. Only
// time is compared: each peer ranks by its own rules. The budgets go to a JSON file that
// scripts/bench-table reads. On the queries of every class: ours no slower than the fastest peer
// on every query, and the median over queries of our time at most half the fastest peer's. On
// the words that most items hold only scattered: ours at most 1.5 times the fastest peer on every
// query, and the median of our per-query ratios over the fastest peer at most 0.5.
//
//   node peers.mjs <folder with items.json and queries.json> <PaletteSearchBenchmarks binary>
//                  <JSON file to write> [pattern of the labels to time, all by default]

import { execFileSync } from "node:child_process";
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { performance } from "node:perf_hooks";

import uFuzzy from "@leeoniya/ufuzzy";
import Fuse from "fuse.js";
import fuzzysort from "fuzzysort";
import { Fzf } from "fzf";

const [folder, ourBinary, budgetFile, only] = process.argv.slice(2);
const items = JSON.parse(readFileSync(join(folder, "items.json"), "utf8"));
const queries = JSON.parse(readFileSync(join(folder, "queries.json"), "utf8"))
  .filter((query) => !only || new RegExp(only).test(query.label));
const limit = 400;

// Our median microseconds for one query, from a run of our binary for that query alone.
function ours(label) {
  const escaped = label.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
  const output = execFileSync(ourBinary, [
    `--benchmark_filter=^PaletteSearch/${escaped}/[0-9]+(/|$)`,
    "--benchmark_format=json",
  ], { encoding: "utf8", maxBuffer: 1 << 26 });
  // Google Benchmark writes NaN for the spread of a constant counter, which JSON has no word for.
  const runs = JSON.parse(output.replace(/-?\b(NaN|nan|inf)\b/g, "null")).benchmarks;
  const run = runs.find((r) => r.aggregate_name === "median" && r.label === label);
  if (!run) return undefined;
  const scale = { ns: 1e-3, us: 1, ms: 1e3 }[run.time_unit] ?? 1;
  return run.real_time * scale;
}

// One text per item and form: its normalized keys joined by spaces.
const texts = {
  typed: items.map((item) => item.typed.join(" ")),
  kana: items.map((item) => item.kana.join(" ")),
  shortcodes: items.map((item) => item.shortcodes.join(" ")),
};

// Each peer's index is prepared untimed; `search` runs one query text over one form.
function makePeers() {
  const peers = [];
  const fzf = {};
  for (const form of Object.keys(texts)) fzf[form] = new Fzf(texts[form], { limit });
  peers.push({ name: "fzf", search: (form, q) => fzf[form].find(q) });

  const prepared = {};
  for (const form of Object.keys(texts)) {
    prepared[form] = texts[form].map((t) => fuzzysort.prepare(t));
  }
  peers.push({ name: "fuzzysort", search: (form, q) => fuzzysort.go(q, prepared[form], { limit }) });

  const uf = new uFuzzy({ unicode: true, interSplit: "[^\\p{L}\\d']+", intraSplit: "\\p{Ll}\\p{Lu}", intraBound: "\\p{L}\\d|\\d\\p{L}", intraChars: "[\\p{L}\\d']", intraContr: "'\\p{L}{1,2}\\b" });
  peers.push({
    name: "ufuzzy",
    search: (form, q) => {
      const [idxs, info, order] = uf.search(texts[form], q, 0, 1e3);
      return order ? order.slice(0, limit).map((i) => idxs[info.idx[i]]) : idxs ?? [];
    },
  });

  const fuse = {};
  for (const form of Object.keys(texts)) {
    fuse[form] = new Fuse(texts[form], { includeScore: true, ignoreLocation: true });
  }
  peers.push({ name: "fuse.js", search: (form, q) => fuse[form].search(q, { limit }) });
  return peers;
}

// Both searches of a two-form query, the typed or the kana one alone, or the shortcodes.
function run(peer, query) {
  if (query.form === "shortcode") return peer.search("shortcodes", query.typed);
  if (query.form === "kana") return peer.search("kana", query.kana);
  if (query.form === "romaji") return peer.search("typed", query.typed);
  peer.search("typed", query.typed);
  return peer.search("kana", query.kana);
}

// Median microseconds of a call, over rounds of at least 20 ms each.
function timed(fn) {
  fn();
  const rounds = [];
  for (let r = 0; r < 5; r++) {
    let calls = 0;
    const start = performance.now();
    let elapsed = 0;
    do {
      fn();
      calls++;
      elapsed = performance.now() - start;
    } while (elapsed < 20);
    rounds.push((elapsed * 1000) / calls);
  }
  rounds.sort((a, b) => a - b);
  return rounds[2];
}

const peers = makePeers();
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const header = ["query", "ours µs", ...peers.flatMap((p) => [`${p.name} µs`, `ours/${p.name}`]),
  "ours/fastest"];
console.log(header.join("\t"));
const rows = [];
for (const query of queries) {
  const our = ours(query.label);
  const times = peers.map((peer) => timed(() => run(peer, query)));
  const fastest = Math.min(...times);
  rows.push({ label: query.label, budgets: query.budgets ?? "classes", our, times, fastest });
  const cells = [query.label, our === undefined ? "-" : our.toFixed(0)];
  times.forEach((time) => cells.push(time.toFixed(0), our === undefined ? "-" : (our / time).toFixed(2)));
  cells.push(our === undefined ? "-" : (our / fastest).toFixed(2));
  console.log(cells.join("\t"));
}

// The budgets, in the form scripts/bench-table reads.
const measured = rows.filter((row) => row.our !== undefined);
const budgets = [];
const budget = (name, ratio, budgetRatio) => budgets.push({
  name: `PalettePeers/${name}`,
  run_name: `PalettePeers/${name}`,
  run_type: "iteration",
  ratio,
  budget_ratio: budgetRatio,
});
const classes = measured.filter((row) => row.budgets === "classes");
for (const row of classes) budget(row.label, row.our / row.fastest, 1);
if (classes.length > 0) {
  const ourMedian = median(classes.map((row) => row.our));
  const peerMedians = peers.map((_, p) => median(classes.map((row) => row.times[p])));
  const fastestPeer = peerMedians.indexOf(Math.min(...peerMedians));
  console.log(`median of per-query medians: ours ${ourMedian.toFixed(0)} µs, ` +
    peers.map((peer, p) => `${peer.name} ${peerMedians[p].toFixed(0)} µs`).join(", ") +
    `; ours/${peers[fastestPeer].name} ${(ourMedian / peerMedians[fastestPeer]).toFixed(2)}`);
  const slower = classes.filter((row) => row.our > row.fastest).map((row) => row.label);
  console.log(`queries where a peer is faster: ${slower.length ? slower.join(", ") : "none"}`);
  budget("median", ourMedian / peerMedians[fastestPeer], 0.5);
}
const words = measured.filter((row) => row.budgets === "scatteredWords");
for (const row of words) budget(row.label, row.our / row.fastest, 1.5);
if (words.length > 0) {
  const ratios = words.map((row) => row.our / row.fastest);
  console.log(`scattered words: median of per-query ratios ${median(ratios).toFixed(2)}, ` +
    `highest ${Math.max(...ratios).toFixed(2)}`);
  budget("words/median of ratios", median(ratios), 0.5);
}
if (budgetFile) writeFileSync(budgetFile, JSON.stringify({ benchmarks: budgets }, null, 1));
