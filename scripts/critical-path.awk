# The longest chain of jobs of a ninja build: what the build takes however many cores it has.
# Input: the build folder's .ninja_log, then `ninja -t graph` of the folder. Prints the chain's
# length and its jobs of a second or more, the last first.
#   awk -f scripts/critical-path.awk build/test/.ninja_log <(ninja -C build/test -t graph)
FNR == NR {
  if ($0 ~ /^#/) next
  dur[$4] = ($2 - $1) / 1000
  next
}
/^"[^"]*" \[label=/ {
  id = $1; gsub(/"/, "", id)
  lab = $0; sub(/^[^[]*\[label="/, "", lab); sub(/".*/, "", lab)
  if ($0 ~ /shape=ellipse/) isedge[id] = 1; else name[id] = lab
  next
}
/^"[^"]*" -> "[^"]*"/ {
  a = $1; b = $3; gsub(/"/, "", a); gsub(/"/, "", b)
  if (a in isedge) { prod[b] = a; outs[a] = outs[a] " " b }
  else if ($0 ~ /arrowhead=none/) { nin[b]++; ins[b, nin[b]] = a }
  else { e = "s" b; isedge[e] = 1; prod[b] = e; outs[e] = " " b; nin[e] = 1; ins[e, 1] = a }
}
function edur(e,   n, k, o, d) {
  d = 0; n = split(outs[e], o, " ")
  for (k = 1; k <= n; k++) if ((name[o[k]] in dur) && dur[name[o[k]]] > d) d = dur[name[o[k]]]
  return d
}
function fin(f,   e, k, best, t, from) {
  if (f in memo) return memo[f]
  if (!(f in prod)) { memo[f] = 0; return 0 }
  e = prod[f]; best = 0; from = ""
  for (k = 1; k <= nin[e]; k++) { t = fin(ins[e, k]); if (t > best) { best = t; from = ins[e, k] } }
  memo[f] = best + edur(e); pred[f] = from; own[f] = edur(e)
  return memo[f]
}
END {
  top = ""; m = -1
  for (f in name) { t = fin(f); if (t > m) { m = t; top = f } }
  printf "critical path: %d s\n", m
  for (f = top; f != ""; f = pred[f]) if (own[f] >= 1) printf "  %6.1f s  %s\n", own[f], name[f]
}
