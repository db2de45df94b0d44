#!/usr/bin/env bash
# A private CUPS scheduler with one PDF printer, for trying printing on this machine and for
# the end-to-end print test. Its configuration, spool, logs and socket live in one folder of
# its own (default /tmp/zindora-cups); the system's CUPS and its queues are left alone.
#
#   cups-pdf-queue.sh start [DIR]   start it with the queue Zindora_PDF as its default
#   cups-pdf-queue.sh wait [DIR]    wait until it has printed every job (60 s at most)
#   cups-pdf-queue.sh stop [DIR]    stop it and remove DIR
#
# Then point the program at it:  CUPS_SERVER=DIR/cups.sock build/release/app/zindora
# The PDFs come out in DIR/out, numbered from 1 for each scheduler: every run has a cups-pdf
# instance of its own (cups-pdf:/NAME, configured by /etc/cups/cups-pdf-NAME.conf, the one
# place cups-pdf reads), so two runs at once never write into one folder. The system's
# /etc/cups/cups-pdf.conf and its ~/PDF are left alone. The backend only runs under a
# scheduler started as root.
set -euo pipefail

cmd=${1:-}
dir=${2:-/tmp/zindora-cups}
queue=Zindora_PDF
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
sock=$dir/cups.sock
out=$dir/out
# The instance's name, from the run's own folder: letters, digits and "-" only.
instance=zindora-$(printf '%s' "$dir" | cksum | cut -d' ' -f1)
instance_conf=/etc/cups/cups-pdf-$instance.conf

die() { echo "cups-pdf-queue: $*" >&2; exit 1; }

running() { [ -f "$dir/cupsd.pid" ] && kill -0 "$(cat "$dir/cupsd.pid")" 2>/dev/null; }

stop() {
  if running; then
    local pid
    pid=$(cat "$dir/cupsd.pid")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  fi
  rm -f "$instance_conf"
  rm -rf "$dir"
}

start() {
  [ "$(id -u)" -eq 0 ] || die "needs root: the cups-pdf backend runs only as root"
  command -v cupsd >/dev/null || PATH=$PATH:/usr/sbin
  command -v cupsd >/dev/null || die "cupsd not found (Debian package cups)"
  command -v lpadmin >/dev/null || die "lpadmin not found (Debian package cups-client)"
  [ -x /usr/lib/cups/backend/cups-pdf ] || die "cups-pdf backend not found (Debian package printer-driver-cups-pdf)"
  [ -f "$ppd" ] || die "$ppd not found (Debian package printer-driver-cups-pdf)"
  stop
  mkdir -p "$dir"/{etc/ppd,spool/tmp,cache,state,log,pdf-spool} "$out"
  # The filters run as the user lp: they must reach the spool below this folder.
  chmod 755 "$dir"
  cat >"$dir/etc/cupsd.conf" <<EOF
Listen $sock
LogLevel warn
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess default
  JobPrivateValues default
  SubscriptionPrivateAccess default
  SubscriptionPrivateValues default
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
EOF
  cat >"$dir/etc/cups-files.conf" <<EOF
ServerRoot $dir/etc
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ServerBin /usr/lib/cups
DataDir /usr/share/cups
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
SystemGroup root
EOF
  # cups-pdf drops its privileges to the printing user: the output stays reachable.
  chmod 1777 "$out" "$dir/pdf-spool"
  cat >"$instance_conf" <<EOF
Out $out
AnonDirName $out
Spool $dir/pdf-spool
Log $dir/log
Grp root
EOF
  cupsd -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" </dev/null >"$dir/log/cupsd.out" 2>&1 &
  echo $! >"$dir/cupsd.pid"
  export CUPS_SERVER=$sock
  for _ in $(seq 1 100); do
    lpstat -r 2>/dev/null | grep -q "is running" && break
    running || break
    sleep 0.1
  done
  if ! lpstat -r 2>/dev/null | grep -q "is running"; then
    cat "$dir/log/cupsd.out" "$dir/log/error_log" >&2 2>/dev/null || true
    stop
    die "cupsd did not start"
  fi
  lpadmin -p "$queue" -E -v "cups-pdf:/$instance" -P "$ppd" 2>/dev/null || { stop; die "could not add the queue"; }
  lpadmin -d "$queue"
  echo "CUPS_SERVER=$sock"
  echo "PDF_OUT=$out"
}

wait_idle() {
  running || die "not running in $dir"
  export CUPS_SERVER=$sock
  for _ in $(seq 1 600); do
    [ -z "$(lpstat -o 2>/dev/null)" ] && return 0
    sleep 0.1
  done
  die "jobs still waiting after 60 s"
}

case "$cmd" in
  start) start ;;
  wait) wait_idle ;;
  stop) stop ;;
  *) echo "usage: $0 start|wait|stop [DIR]" >&2; exit 2 ;;
esac
