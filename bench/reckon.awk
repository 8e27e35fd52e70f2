# The filter's conversion written in awk, for the benchmark: decimal counts only.
BEGIN { split("Brameth Kaleth Voreth Siveth Noleth Quoneth Pileth", names, " ") }
{
    m = substr($0, 14) + 0
    hours = int(m / 60); minute = m - hours * 60
    days = int(hours / 24); hour = hours - days * 24
    y = int(days / 360); day_of_year = days - y * 360
    mo = int(day_of_year / 30); d = day_of_year - mo * 30
    month = (mo >= 0 && mo <= 11) ? mo : 0
    s = (y - 1) * 12 + d + 2 * mo
    s16 = s
    if (s16 > 32767) s16 -= 65536
    if (s16 < -32768) s16 += 65536
    w = s16 >= 0 ? s16 % 7 : ((s % 7) + 7) % 7
    printf "%3d/%02d/%02d %02d:%02d %s\n", y + 404, month + 1, d + 1, hour, minute, names[w + 1]
}
