// Times four fuzzy finders on the items and queries that PaletteSearchBenchmarks writes, and sets
// each beside our own median from that benchmark's JSON output. Only time is compared: each peer
// ranks by its own rules.
//
//   node peers.mjs <folder with items.json and queries.json> <PaletteSearchBenchmarks.json>

import { readFileSync } from "node:fs";
import { join } from "node:path";
import { performance } from "node:perf_hooks";

import uFuzzy from "@leeoniya/ufuzzy";
import Fuse from "fuse.js";
import fuzzysort from "fuzzysort";
import { Fzf } from "fzf";

const [folder, ourResults] = process.argv.slice(2);
const items = JSON.parse(readFileSync(join(folder, "items.json"), "utf8"));
const queries = JSON.parse(readFileSync(join(folder, "queries.json"), "utf8"));
const limit = 400;

// Our medians by query label, from the aggregates Google Benchmark writes.
const ours = new Map();
// Google Benchmark writes NaN for the spread of a constant counter, which JSON has no word for.
const ourText = readFileSync(ourResults, "utf8").replace(/-?\b(NaN|nan|inf)\b/g, "null");
for (const run of JSON.parse(ourText).benchmarks) {
  if (run.aggregate_name !== "median" || !run.label) continue;
  const scale = { ns: 1e-3, us: 1, ms: 1e3 }[run.time_unit] ?? 1;
  ours.set(run.label, run.real_time * scale);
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

// Both searches of a two-form query, the kana one alone, or the shortcodes.
function run(peer, query) {
  if (query.form === "shortcode") return peer.search("shortcodes", query.typed);
  if (query.form === "kana") return peer.search("kana", query.kana);
  peer.search("typed", query.typed);
  return peer.search("kana", query.kana);
}

// Median microseconds of a call, over rounds of at least 20 ms each.
function median(fn) {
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
const header = ["query", "ours µs", ...peers.flatMap((p) => [`${p.name} µs`, `ours/${p.name}`])];
console.log(header.join("\t"));
for (const query of queries) {
  const our = ours.get(query.label);
  const row = [query.label, our === undefined ? "-" : our.toFixed(0)];
  for (const peer of peers) {
    const time = median(() => run(peer, query));
    row.push(time.toFixed(0), our === undefined ? "-" : (our / time).toFixed(2));
  }
  console.log(row.join("\t"));
}
