#!/usr/bin/env bash
# End-to-end test of sending a list to IRC: a real IRC server (ngircd) and a
# real WeeChat with its fifo plugin on loopback, our own observer client in
# the channel, and the program's command line as the sender. Compares the
# bytes the observer receives with the expected ones.
#
#   tests/irc/run_e2e.sh PATH/TO/quorvane
#
# Needs ngircd, weechat-headless, weechat-plugins and python3. Everything it
# starts runs in a temporary folder and is stopped by its pid at the end.
set -euo pipefail

quorvane="$(realpath "$1")"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
tmp="$(mktemp -d)"
# ngircd leaves root for "nobody" once it has read its configuration.
chmod 755 "$tmp"
ngircd_pid=""
observer_pid=""
weechat_pid=""

cleanup() {
  local pid
  # KILL, not TERM: a stopped WeeChat would never act on TERM.
  for pid in "$weechat_pid" "$observer_pid" "$ngircd_pid"; do
    if [ -n "$pid" ]; then
      kill -KILL "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
  rm -rf "$tmp"
}
trap cleanup EXIT
# A time limit from outside (timeout) ends the test through the cleanup too.
trap 'exit 1' TERM INT
# Every run below names its own folders; a WeeChat of the user is never
# looked for.
unset XDG_CACHE_HOME XDG_DATA_HOME

fail() {
  echo "irc end-to-end test: $*" >&2
  for log in ngircd.out weechat.out observed.log; do
    [ -f "$tmp/$log" ] && { echo "--- $log" >&2; cat -v "$tmp/$log" >&2; }
  done
  exit 1
}

# wait_for SECONDS WHAT COMMAND...: polls COMMAND every 0.1 s.
wait_for() {
  local seconds="$1" what="$2"
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "timed out waiting for $what"
    sleep 0.1
  done
}

port_open() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
observed() { grep -c -a -x -F "$1" "$tmp/observed.log" 2>/dev/null || true; }
seen() { [ "$(observed "$1")" -ge "${2:-1}" ]; }
alive() { kill -0 "$1" 2>/dev/null; }

channel="#quorvane"
port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"

# The server, with its own configuration and an empty include folder so that
# the system's configuration is never read.
mkdir -p "$tmp/ngircd.d"
cat > "$tmp/ngircd.conf" <<CONF
[Global]
Name = irc.quorvane.test
Info = Quorvane end-to-end test
Listen = 127.0.0.1
Ports = $port
[Options]
IncludeDir = $tmp/ngircd.d
PAM = no
Ident = no
DNS = no
CONF
ngircd -n -f "$tmp/ngircd.conf" > "$tmp/ngircd.out" 2>&1 &
ngircd_pid=$!
wait_for 30 "ngircd on port $port" port_open "$port"

: > "$tmp/observed.log"
python3 "$here/observer.py" "$port" "$channel" "$tmp/observed.log" &
observer_pid=$!
wait_for 30 "the observer in $channel" seen "JOIN observer"

# WeeChat with everything in one folder, which is also where the program
# looks for the pipe: $XDG_RUNTIME_DIR/weechat. No anti-flood delay, so only
# the server paces the lines.
run="$tmp/run"
mkdir -p "$run/weechat" "$tmp/home"
# WeeChat 3.8 knows -nossl; later versions call it -notls.
tls_option="-nossl"
case "$(weechat-headless --version 2>/dev/null)" in
  3.*) ;;
  *) tls_option="-notls" ;;
esac
HOME="$tmp/home" TERM=dumb weechat-headless -d "$run/weechat" -r "/set irc.server_default.anti_flood_prio_high 0;\
/set irc.server_default.anti_flood_prio_low 0;/server add e2e 127.0.0.1/$port $tls_option;\
/set irc.server.e2e.nicks wee;/set irc.server.e2e.autojoin $channel;/set fifo.file.enabled on;/connect e2e" \
  > "$tmp/weechat.out" 2>&1 &
weechat_pid=$!
wait_for 60 "WeeChat in $channel" seen "JOIN wee"
pipe_exists() { compgen -G "$run/weechat/weechat_fifo_*" > /dev/null; }
wait_for 30 "WeeChat's pipe" pipe_exists
pipe="$(compgen -G "$run/weechat/weechat_fifo_*" | head -n 1)"
# Joining makes the channel WeeChat's current buffer once WeeChat has seen
# its join; until then a message would go nowhere. A probe through the pipe,
# repeated until the observer receives it, says that the channel is ready.
probe="MSG e2e-probe"
probe_seen() {
  local until=$((SECONDS + 2))
  while [ "$SECONDS" -lt "$until" ]; do
    seen "$probe" && return 0
    sleep 0.1
  done
  return 1
}
channel_ready() {
  printf '*/buffer %s\n*/msg * e2e-probe\n' "$channel" > "$pipe"
  probe_seen
}
wait_for 60 "WeeChat's channel buffer" channel_ready

# A list whose names hold what must arrive unchanged ("»") and what must
# never start a second command ("x\n/quit" is a line break in a DAT name).
cat > "$tmp/list.dat" <<'DAT'
clrmamepro (
	name "E2E"
	description "E2E Liste"
	version "1"
)
game (
	name "alpha"
	description "Alpha (World)"
	rom ( name a.bin size 1 crc 00000001 )
)
game (
	name "x\n/quit"
	description "Evil"
	rom ( name e.bin size 1 crc 00000002 )
)
resource (
	name "bios"
	description "Bios »neu«"
	rom ( name b.bin size 1 crc 00000003 )
)
DAT
printf 'You have 2 of 3 known NES (3.14) roms\r\n\r\nZelda (U).nes\r\nMario (U).nes\r\n' > "$tmp/have.txt"

# Runs the program with this test's settings and folders.
send() {
  timeout 60 env HOME="$tmp/home" XDG_RUNTIME_DIR="$run" QUORVANE_REGISTRY="$tmp/registry.reg" "$quorvane" "$@"
}

bold=$'\x02'
colour=$'\x03'
underline=$'\x1f'
action=$'\x01'
bar="$(printf '»%.0s' $(seq 27))"
red="$(printf '»%.0s' $(seq 13))"
{
  for mode in names desc both; do
    echo "MSG ${bold}E2E Liste ROMs (3):${bold}"
    echo "MSG ${bold}${underline}Games${underline}${bold}"
    case "$mode" in
      names) echo "MSG ${bold}·${bold} alpha"; echo "MSG ${bold}·${bold} x /quit" ;;
      desc) echo "MSG ${bold}·${bold} Alpha (World)"; echo "MSG ${bold}·${bold} Evil" ;;
      both)
        echo "MSG ${bold}·${bold} Alpha (World) ${colour}15[alpha]${colour}"
        echo "MSG ${bold}·${bold} Evil ${colour}15[x /quit]${colour}"
        ;;
    esac
    echo "MSG ${bold}${underline}Resources${underline}${bold}"
    case "$mode" in
      names) echo "MSG ${bold}·${bold} bios" ;;
      desc) echo "MSG ${bold}·${bold} Bios »neu«" ;;
      both) echo "MSG ${bold}·${bold} Bios »neu« ${colour}15[bios]${colour}" ;;
    esac
    echo "MSG ${bold}End of list${bold}"
  done
  echo "MSG ${action}ACTION - NES (3.14) stats:${action}"
  echo "MSG ${action}ACTION - Max${bold} 3 ${bold}- Have${bold} 2 ${bold}- Miss${bold} 1 ${bold}${action}"
  echo "MSG ${action}ACTION - [${colour}03${bar}${colour}04${red}${colour}15${colour}] [${colour}04Incomplete${colour}]${action}"
} > "$tmp/expected.log"

end_line="MSG ${bold}End of list${bold}"
# The pipe found in $XDG_RUNTIME_DIR/weechat.
send "/l=$tmp/list.dat" "/irc=names" || fail "sending names failed"
wait_for 60 "the names" seen "$end_line" 1
send "/l=$tmp/list.dat" "/irc=desc" || fail "sending descriptions failed"
wait_for 60 "the descriptions" seen "$end_line" 2
# The pipe named by the setting "IrcFifo"; nothing to find elsewhere.
cat > "$tmp/registry.reg" <<REG
Windows Registry Editor Version 5.00

[SOFTWARE\\Quorvane\\Options]
"IrcFifo"="$pipe"
REG
timeout 60 env HOME="$tmp/elsewhere" XDG_RUNTIME_DIR="$tmp/elsewhere" QUORVANE_REGISTRY="$tmp/registry.reg" \
  "$quorvane" "/l=$tmp/list.dat" "/irc=both" || fail "sending names and descriptions to the set pipe failed"
wait_for 60 "names and descriptions" seen "$end_line" 3
rm "$tmp/registry.reg"
send "/l=$tmp/have.txt" "/irc=extra" || fail "sending the statistics failed"
wait_for 60 "the statistics" seen "MSG ${action}ACTION - [${colour}03${bar}${colour}04${red}${colour}15${colour}] [${colour}04Incomplete${colour}]${action}"

grep -a '^MSG ' "$tmp/observed.log" | grep -a -v -x -F "$probe" > "$tmp/received.log" || true
if ! cmp -s "$tmp/expected.log" "$tmp/received.log"; then
  diff <(cat -v "$tmp/expected.log") <(cat -v "$tmp/received.log") >&2 || true
  fail "the received lines differ from the expected ones"
fi
alive "$weechat_pid" || fail "WeeChat has ended"
! seen "QUIT wee" || fail "WeeChat quit the server"

# No client at all: the program fails at once with message 104.
set +e
timeout 60 env HOME="$tmp/empty" XDG_RUNTIME_DIR="$tmp/empty" QUORVANE_REGISTRY="$tmp/registry.reg" \
  "$quorvane" "/l=$tmp/list.dat" "/irc=names" 2> "$tmp/none.err"
status=$?
set -e
[ "$status" -eq 4 ] || fail "without a client the exit status is $status, not 4"
grep -q "Senden an IRC ist fehlgeschlagen" "$tmp/none.err" || fail "no message 104 without a client"

# A stopped client: its pipe takes lines until it is full, then a line can
# only wait. Fill it, then the program must give up after its deadline.
kill -STOP "$weechat_pid"
python3 - "$pipe" <<'PY'
import os, sys
fd = os.open(sys.argv[1], os.O_WRONLY | os.O_NONBLOCK)
try:
    while True:
        os.write(fd, b"\n" * 4096)
except BlockingIOError:
    pass
PY
started=$SECONDS
set +e
timeout 30 env HOME="$tmp/home" XDG_RUNTIME_DIR="$run" QUORVANE_REGISTRY="$tmp/registry.reg" \
  "$quorvane" "/l=$tmp/list.dat" "/irc=names" 2> "$tmp/stopped.err"
status=$?
set -e
[ "$status" -eq 4 ] || fail "with a stopped client the exit status is $status, not 4"
[ $((SECONDS - started)) -le 10 ] || fail "a stopped client held the program for $((SECONDS - started)) s"

echo "irc end-to-end test passed" >&2
